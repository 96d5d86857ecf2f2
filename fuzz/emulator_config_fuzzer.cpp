// The QVAPORT_EMULATOR setting parser on any text:
// - a text it refuses gets a message that names one of the text's items (by its text, or by its
//   place when it is empty) on one line of printable text no longer than kLongestMessage;
// - every value it accepts stays within the documented limits, and every signal evaluates to a
//   finite value within its peaks (offset +- amplitude) at any time, whole days of ns included;
// - what it accepts, written out again in the documented syntax, parses to the same settings.
//
// Input: the text.

#include "check.h"
#include "emulator_config.h"
#include "quoted_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using digitiser::EmulatorConfig;
using digitiser::Signal;

constexpr double kMaxVolts = 10000.0;
constexpr double kMaxFrequencyHz = 1e9;
// Two quoted texts of at most four characters a byte shown, their lengths and the reason.
constexpr std::size_t kLongestMessage = 2 * (4 * digitiser::kQuotedTextLimit + 40) + 100;
constexpr double kLatestSeconds = 9.2233720368547758e9; // the int64 ns of the digitiser's clock

const char* ShapeName(Signal::Shape shape) {
    switch (shape) {
    case Signal::Shape::Dc:
        return "dc";
    case Signal::Shape::Sine:
        return "sine";
    case Signal::Shape::Square:
        return "square";
    case Signal::Shape::Triangle:
        return "triangle";
    case Signal::Shape::Saw:
        return "saw";
    }
    return nullptr;
}

std::string Number(double v) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

std::string Written(const Signal& s) {
    if (s.shape == Signal::Shape::Dc) {
        return std::string("dc:") + Number(s.offsetV);
    }
    return std::string(ShapeName(s.shape)) + ":" + Number(s.frequencyHz) + ":" +
           Number(s.amplitudeV) + ":" + Number(s.offsetV);
}

std::string Written(const EmulatorConfig& c) {
    std::string ext;
    switch (c.extSource) {
    case EmulatorConfig::ExtSource::Ch1:
        ext = "ch1";
        break;
    case EmulatorConfig::ExtSource::Ch2:
        ext = "ch2";
        break;
    case EmulatorConfig::ExtSource::Signal:
        ext = Written(c.ext);
        break;
    }
    return "ch1=" + Written(c.ch1) + ", ch2=" + Written(c.ch2) + ", ext=" + ext +
           ", noise=" + Number(c.noiseRmsV) + ", stale_busy=" + (c.staleBusy ? "1" : "0") +
           ", slow_handshake=" + std::to_string(c.slowHandshake) +
           ", access_ns=" + std::to_string(c.accessCostNs);
}

// Times on the digitiser's clock, in seconds: from its construction on, up to the int64 ns
// limit; a few before it, which a trigger search may look at; points of the signal's period;
// and one the text picks.
std::vector<double> TimesFor(const Signal& s, const std::string& text) {
    std::vector<double> times = {0.0, 1e-9, 0.25, 1.0 / 3.0, 86400.0, kLatestSeconds, -1.5};
    if (s.frequencyHz > 0) {
        for (const double part : {0.25, 0.5, 0.75, 1.0, 1e6 + 0.5}) {
            if (const double t = part / s.frequencyHz; t <= kLatestSeconds) {
                times.push_back(t); // a slow signal's period may lie past any clock
            }
        }
    }
    times.push_back(static_cast<double>(std::hash<std::string>{}(text) % 9223372036854775807u) *
                    1e-9);
    return times;
}

void CheckSignal(const char* which, const Signal& s, const std::vector<double>& times) {
    FUZZ_CHECK(ShapeName(s.shape) != nullptr, "%s: shape %d", which, static_cast<int>(s.shape));
    FUZZ_CHECK(std::isfinite(s.offsetV) && std::fabs(s.offsetV) <= kMaxVolts, "%s: offset %g",
               which, s.offsetV);
    if (s.shape != Signal::Shape::Dc) {
        FUZZ_CHECK(s.frequencyHz > 0 && s.frequencyHz <= kMaxFrequencyHz, "%s: frequency %g", which,
                   s.frequencyHz);
        FUZZ_CHECK(s.amplitudeV >= 0 && s.amplitudeV <= kMaxVolts, "%s: amplitude %g", which,
                   s.amplitudeV);
    }
    const double peak = s.shape == Signal::Shape::Dc ? 0.0 : s.amplitudeV;
    const double slack = 1e-9 * (std::fabs(s.offsetV) + peak);
    for (const double t : times) {
        const double v = s.at(t);
        FUZZ_CHECK(std::isfinite(v) && v >= s.offsetV - peak - slack &&
                       v <= s.offsetV + peak + slack,
                   "%s (%s) at %.17g s: %.17g V", which, Written(s).c_str(), t, v);
    }
}

// "bad item ITEM: WHY" with ITEM one of the text's items (trimmed) as quotedText shows it, or
// "item N is empty" where the text's N-th item (counted from 1) is blank.
bool NamesAnItem(const std::string& error, const std::string& text) {
    const std::string bad = "bad item ";
    if (error.compare(0, bad.size(), bad) == 0) {
        constexpr const char* kSpace = " \t\n\r\f\v";
        std::size_t begin = 0;
        for (;;) {
            const std::size_t end = std::min(text.find(',', begin), text.size());
            std::string item = text.substr(begin, end - begin);
            item.erase(0, std::min(item.size(), item.find_first_not_of(kSpace)));
            item.erase(item.find_last_not_of(kSpace) + 1);
            const std::string named = bad + digitiser::quotedText(item) + ": ";
            if (error.compare(0, named.size(), named) == 0) {
                return true;
            }
            if (end == text.size()) {
                return false;
            }
            begin = end + 1;
        }
    }
    const std::string head = "item ";
    const std::string tail = " is empty";
    if (error.size() <= head.size() + tail.size() || error.compare(0, head.size(), head) != 0 ||
        error.compare(error.size() - tail.size(), tail.size(), tail) != 0) {
        return false;
    }
    const std::string number = error.substr(head.size(), error.size() - head.size() - tail.size());
    if (number.size() > 9 || number.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    const auto position = static_cast<unsigned>(std::stoul(number));
    if (position == 0) {
        return false;
    }
    std::size_t begin = 0;
    for (unsigned i = 1; i < position; ++i) {
        begin = text.find(',', begin);
        if (begin == std::string::npos) {
            return false;
        }
        ++begin;
    }
    const std::size_t end = std::min(text.find(',', begin), text.size());
    return text.substr(begin, end - begin).find_first_not_of(" \t\n\r\f\v") == std::string::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    std::string error;
    const std::optional<EmulatorConfig> config = digitiser::parseEmulatorConfig(text, &error);
    if (!config) {
        FUZZ_CHECK(NamesAnItem(error, text), "message \"%s\" names no item of \"%s\"",
                   error.c_str(), text.c_str());
        FUZZ_CHECK(error.size() <= kLongestMessage &&
                       std::all_of(error.begin(), error.end(),
                                   [](char ch) { return ch >= 0x20 && ch <= 0x7E; }),
                   "message \"%s\" is not one short line", error.c_str());
        return 0;
    }

    const EmulatorConfig& c = *config;
    CheckSignal("ch1", c.ch1, TimesFor(c.ch1, text));
    CheckSignal("ch2", c.ch2, TimesFor(c.ch2, text));
    if (c.extSource == EmulatorConfig::ExtSource::Signal) {
        CheckSignal("ext", c.ext, TimesFor(c.ext, text));
    } else {
        FUZZ_CHECK(c.extSource == EmulatorConfig::ExtSource::Ch1 ||
                       c.extSource == EmulatorConfig::ExtSource::Ch2,
                   "ext source %d", static_cast<int>(c.extSource));
    }
    FUZZ_CHECK(c.noiseRmsV >= 0 && c.noiseRmsV <= kMaxVolts, "noise %g", c.noiseRmsV);
    FUZZ_CHECK(c.slowHandshake >= 0 && c.slowHandshake <= 1000, "slow_handshake %d",
               c.slowHandshake);
    FUZZ_CHECK(c.accessCostNs >= 0 && c.accessCostNs <= 1000000, "access_ns %lld",
               static_cast<long long>(c.accessCostNs));

    const std::string again = Written(c);
    const std::optional<EmulatorConfig> reread = digitiser::parseEmulatorConfig(again, &error);
    FUZZ_CHECK(reread.has_value(), "\"%s\" (from \"%s\") is refused: %s", again.c_str(),
               text.c_str(), error.c_str());
    // The ext signal counts only when it is the source; the rest must come back as it was.
    EmulatorConfig want = c;
    if (c.extSource != EmulatorConfig::ExtSource::Signal) {
        want.ext = reread->ext;
    }
    FUZZ_CHECK(*reread == want, "\"%s\" parses to other settings than \"%s\"", again.c_str(),
               text.c_str());
    return 0;
}
