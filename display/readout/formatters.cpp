#include "display/readout/formatters.h"

#include "framework/fixed_text.h"

#include <algorithm>
#include <cmath>

namespace display {

namespace {

// "%7.3f" of `value` followed by `unit`, NUL-terminated in `out`.
std::string_view Compose(FormatBuffer& out, double value, std::string_view unit) {
    // A float scaled by at most 10^6 has at most 45 integer digits: with a sign, the point,
    // three decimals and the longest unit text the whole text stays within the buffer. A
    // double could need more room, so the number goes through a scratch field first.
    char number[framework::kMaxFixedChars];
    char* const numberEnd = framework::AppendFixed(number, value, 7, 3);
    const std::size_t numberLength = std::min<std::size_t>(
        static_cast<std::size_t>(numberEnd - number), out.size() - 1 - unit.size());
    char* p = framework::AppendText(out.data(), std::string_view(number, numberLength));
    p = framework::AppendText(p, unit);
    *p = '\0';
    return {out.data(), static_cast<std::size_t>(p - out.data())};
}

} // namespace

std::string_view FormatTime(FormatBuffer& out, float seconds) {
    const double v = seconds;
    if (v >= 1.0) {
        return Compose(out, v, " Sec      ");
    }
    if (v >= 0.001) {
        return Compose(out, v * 1000.0, " mSec      ");
    }
    return Compose(out, v * 1000000.0, " uSec      ");
}

std::string_view FormatFrequency(FormatBuffer& out, float hertz) {
    const double v = hertz;
    if (v >= 1000000.0) {
        return Compose(out, v / 1000000.0, " MHz");
    }
    if (v >= 1000.0) {
        return Compose(out, v / 1000.0, " KHz ");
    }
    return Compose(out, v, " Hz   ");
}

std::string_view FormatVoltage(FormatBuffer& out, float volts) {
    const double v = volts;
    const double magnitude = std::fabs(v);
    if (magnitude >= 1000.0) {
        return Compose(out, v / 1000.0, " kV ");
    }
    if (magnitude >= 1.0) {
        return Compose(out, v, " V ");
    }
    if (magnitude >= 0.001) {
        return Compose(out, v * 1000.0, " mV    ");
    }
    return Compose(out, v * 1000000.0, " uV    ");
}

std::string_view FormatDecibels(FormatBuffer& out, float decibels) {
    return Compose(out, decibels, " dB ");
}

std::string_view FormatMilliwatts(FormatBuffer& out, float milliwatts) {
    return Compose(out, milliwatts, " mW ");
}

std::string FormatTime(float seconds) {
    FormatBuffer out;
    return std::string(FormatTime(out, seconds));
}

std::string FormatFrequency(float hertz) {
    FormatBuffer out;
    return std::string(FormatFrequency(out, hertz));
}

std::string FormatVoltage(float volts) {
    FormatBuffer out;
    return std::string(FormatVoltage(out, volts));
}

std::string FormatDecibels(float decibels) {
    FormatBuffer out;
    return std::string(FormatDecibels(out, decibels));
}

std::string FormatMilliwatts(float milliwatts) {
    FormatBuffer out;
    return std::string(FormatMilliwatts(out, milliwatts));
}

} // namespace display
