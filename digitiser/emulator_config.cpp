/*
 * Turns the emulator's setting text into an EmulatorConfig, and gives the voltage of a configured
 * signal at a point in time. The text is cut at commas, each item at its first '=', and the key
 * decides which of the parsers takes the value. Those parsers answer a rejected value with
 * nothing; the first rejection ends the parse, so a caller gets a complete config or none. Items
 * are applied in order over the defaults, so a repeated key ends with its last value. Signal
 * evaluation keeps no state, so times may be asked for in any order.
 */
#include "emulator_config.h"

#include "quoted_text.h"

#include <charconv>
#include <cmath>
#include <numbers>
#include <vector>

namespace digitiser {
namespace {

// Bounds levels, amplitudes, offsets and the noise. Amplitude and offset are checked separately,
// so the peak of a signal can reach 20000 V.
constexpr double kMaxVolts = 10000.0;
constexpr double kMaxFrequencyHz = 1e9;
// Below this a period lasts over eleven days: nothing a sweep could show, and so small a
// number no longer survives being written out and read again.
constexpr double kMinFrequencyHz = 1e-6;
// Small enough that the cast to int in parseEmulatorConfig cannot overflow.
constexpr int64_t kMaxSlowHandshake = 1000;
constexpr int64_t kMaxAccessNs = 1000000; // 1 ms an access: far slower than any real port

// The result is a view into the caller's text, not a copy; text that is all white space becomes
// empty. The fixed character set keeps the outcome independent of the locale.
std::string_view trim(std::string_view s) {
    const auto isSpace = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    };
    while (!s.empty() && isSpace(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && isSpace(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

// N separators give N + 1 parts, empty ones included: "a,,b" gives "a", "" and "b". The result
// therefore has at least one part, which parseSignal relies on when it reads fields[0]. The parts
// point into `s`, whose characters must outlive them.
std::vector<std::string_view> split(std::string_view s, char separator) {
    std::vector<std::string_view> parts;
    size_t begin = 0;
    for (;;) {
        const size_t end = s.find(separator, begin);
        if (end == std::string_view::npos) {
            parts.push_back(s.substr(begin));
            return parts;
        }
        parts.push_back(s.substr(begin, end - begin));
        begin = end + 1;
    }
}

// A finite decimal number, the whole field, locale-independent. An optional leading '+' is
// accepted (std::from_chars does not take one).
std::optional<double> parseNumber(std::string_view field) {
    field = trim(field);
    if (!field.empty() && field.front() == '+') {
        field.remove_prefix(1);
        // from_chars takes a '-' itself, so without this test "+-5" would pass as -5 once the plus
        // is gone.
        if (!field.empty() && (field.front() == '+' || field.front() == '-')) {
            return std::nullopt;
        }
    }
    if (field.empty()) {
        return std::nullopt;
    }
    double value = 0;
    const char* const first = field.data();
    const char* const last = field.data() + field.size();
    const auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
    // from_chars stops at the first character that does not fit: "5V" yields 5 with `ptr` on the
    // V, which the comparison with `last` rejects. It also reads "inf" and "nan" as numbers, hence
    // the test for a finite value.
    if (ec != std::errc() || ptr != last || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// Parses a SIGNAL. On failure returns nothing and sets `why` to the reason.
std::optional<Signal> parseSignal(std::string_view text, std::string* why) {
    const std::vector<std::string_view> fields = split(text, ':');
    const std::string_view shapeName = trim(fields[0]);
    Signal signal;
    if (shapeName == "dc") {
        if (fields.size() < 2) {
            *why = "missing level";
            return std::nullopt;
        }
        if (fields.size() > 2) {
            *why = "too many fields";
            return std::nullopt;
        }
        const std::optional<double> level = parseNumber(fields[1]);
        if (!level) {
            *why = "level is not a number";
            return std::nullopt;
        }
        if (std::fabs(*level) > kMaxVolts) {
            *why = "level is too large";
            return std::nullopt;
        }
        // A constant keeps its level in offsetV; frequency and amplitude stay 0. Under AC coupling
        // converterFor subtracts offsetV, so such a signal then reads as 0 V.
        signal.shape = Signal::Shape::Dc;
        signal.offsetV = *level;
        return signal;
    }
    if (shapeName == "sine") {
        signal.shape = Signal::Shape::Sine;
    } else if (shapeName == "square") {
        signal.shape = Signal::Shape::Square;
    } else if (shapeName == "triangle") {
        signal.shape = Signal::Shape::Triangle;
    } else if (shapeName == "saw") {
        signal.shape = Signal::Shape::Saw;
    } else {
        *why = shapeName.empty() ? std::string("missing shape")
                                 : "unknown shape " + quotedText(shapeName);
        return std::nullopt;
    }
    // The offset is optional: "sine:50:20" has three fields and offset 0, "sine:50:20:-5" has
    // four.
    if (fields.size() < 3) {
        *why = fields.size() < 2 ? "missing frequency" : "missing amplitude";
        return std::nullopt;
    }
    if (fields.size() > 4) {
        *why = "too many fields";
        return std::nullopt;
    }
    const std::optional<double> frequency = parseNumber(fields[1]);
    if (!frequency) {
        *why = "frequency is not a number";
        return std::nullopt;
    }
    // Negative and zero values are also below kMinFrequencyHz, so they are tested first to get
    // their own messages. "-0" is not less than 0 and lands in the zero case.
    if (*frequency < 0) {
        *why = "frequency is negative";
        return std::nullopt;
    }
    if (*frequency == 0) {
        *why = "frequency must be above 0";
        return std::nullopt;
    }
    if (*frequency < kMinFrequencyHz) {
        *why = "frequency is too small (below 1e-06 Hz)";
        return std::nullopt;
    }
    if (*frequency > kMaxFrequencyHz) {
        *why = "frequency is too large";
        return std::nullopt;
    }
    const std::optional<double> amplitude = parseNumber(fields[2]);
    if (!amplitude) {
        *why = "amplitude is not a number";
        return std::nullopt;
    }
    if (*amplitude < 0) {
        *why = "amplitude is negative";
        return std::nullopt;
    }
    if (*amplitude > kMaxVolts) {
        *why = "amplitude is too large";
        return std::nullopt;
    }
    double offset = 0;
    if (fields.size() == 4) {
        const std::optional<double> parsed = parseNumber(fields[3]);
        if (!parsed) {
            *why = "offset is not a number";
            return std::nullopt;
        }
        if (std::fabs(*parsed) > kMaxVolts) {
            *why = "offset is too large";
            return std::nullopt;
        }
        offset = *parsed;
    }
    signal.frequencyHz = *frequency;
    signal.amplitudeV = *amplitude;
    signal.offsetV = offset;
    return signal;
}

// A whole number from 0 to `max`, the whole field.
std::optional<int64_t> parseCount(std::string_view field, int64_t max) {
    // Going through parseNumber means any spelling of a whole number counts: "1e3" is 1000 and
    // "1.0" is 1, while "2.5" fails the floor test. The maxima passed in are far below 2^53, so
    // the double holds these values exactly.
    const std::optional<double> v = parseNumber(field);
    if (!v || *v < 0 || *v > static_cast<double>(max) || *v != std::floor(*v)) {
        return std::nullopt;
    }
    return static_cast<int64_t>(*v);
}

} // namespace

// A constant returns before the phase is worked out. The other shapes depend on the phase within
// the cycle alone, swing between -amplitudeV and +amplitudeV, and have the offset added last.
double Signal::at(double seconds) const {
    if (shape == Shape::Dc) {
        return offsetV;
    }
    const double cycles = frequencyHz * seconds;
    // At 50 Hz, 0.025 s is 1.25 cycles and phase 0.25, the peak of a sine; -0.005 s is -0.25
    // cycles, whose floor is -1, giving phase 0.75.
    const double phase = cycles - std::floor(cycles); // 0 <= phase < 1, also for negative times
    switch (shape) {
    case Shape::Sine:
        return amplitudeV * std::sin(2.0 * std::numbers::pi * phase) + offsetV;
    case Shape::Square:
        return (phase < 0.5 ? amplitudeV : -amplitudeV) + offsetV;
    case Shape::Triangle:
        // Rises from -A at phase 0 to +A at 0.5, then falls back; both branches give +A at 0.5, so
        // there is no jump. With amplitude 10 and offset -5 the range is -15 to 5 V. fillSamples
        // in sampling.cpp counts on the turning points lying at phases 0 and 0.5, so moving them
        // here would break its runs.
        return (phase < 0.5 ? -amplitudeV + 4.0 * amplitudeV * phase
                            : 3.0 * amplitudeV - 4.0 * amplitudeV * phase) +
               offsetV;
    case Shape::Saw:
        // Climbs from -A towards +A and jumps back at the end of the cycle; phase 0.75 gives A /
        // 2. Because of that jump voltsPerCycle reports no bound for this shape.
        return -amplitudeV + 2.0 * amplitudeV * phase + offsetV;
    case Shape::Dc:
        break;
    }
    return offsetV;
}

std::optional<EmulatorConfig> parseEmulatorConfig(std::string_view text, std::string* error) {
    EmulatorConfig config;
    // Builds the message for a rejected item; `error` may be null when the caller does not want
    // one. The item goes through quotedText, so odd bytes in it cannot break the message's line.
    const auto fail = [&](std::string_view item, const std::string& why) {
        if (error != nullptr) {
            *error = "bad item " + quotedText(item) + ": " + why;
        }
        return std::nullopt;
    };
    // Blank text means all defaults. This has to come before the split, which would turn "" into
    // one empty item and so into an error. A trailing comma does fail that way: "noise=1," reports
    // that item 2 is empty.
    if (trim(text).empty()) {
        return config;
    }
    int position = 0;
    for (const std::string_view rawItem : split(text, ',')) {
        const std::string_view item = trim(rawItem);
        ++position;
        if (item.empty()) {
            // An empty item has no text to show: say where it is.
            if (error != nullptr) {
                *error = "item " + std::to_string(position) + " is empty";
            }
            return std::nullopt;
        }
        // The first '=' separates key from value; a later one stays in the value and is left to
        // its parser to reject.
        const size_t equals = item.find('=');
        if (equals == std::string_view::npos) {
            return fail(item, "expected KEY=VALUE");
        }
        const std::string_view key = trim(item.substr(0, equals));
        const std::string_view value = trim(item.substr(equals + 1));
        std::string why;
        if (key == "ch1" || key == "ch2") {
            const std::optional<Signal> signal = parseSignal(value, &why);
            if (!signal) {
                return fail(item, why);
            }
            (key == "ch1" ? config.ch1 : config.ch2) = *signal;
        } else if (key == "ext") {
            // The channel names are tried before parseSignal, which would reject them as unknown
            // shapes. Choosing a channel leaves config.ext as it was.
            if (value == "ch1") {
                config.extSource = EmulatorConfig::ExtSource::Ch1;
            } else if (value == "ch2") {
                config.extSource = EmulatorConfig::ExtSource::Ch2;
            } else {
                const std::optional<Signal> signal = parseSignal(value, &why);
                if (!signal) {
                    return fail(item, why);
                }
                // Both fields must be set: extSource starts as Ch1, so storing the signal alone
                // would not select it.
                config.ext = *signal;
                config.extSource = EmulatorConfig::ExtSource::Signal;
            }
        } else if (key == "noise") {
            const std::optional<double> noise = parseNumber(value);
            if (!noise) {
                return fail(item, "noise is not a number");
            }
            if (*noise < 0) {
                return fail(item, "noise is negative");
            }
            if (*noise > kMaxVolts) {
                return fail(item, "noise is too large");
            }
            config.noiseRmsV = *noise;
        } else if (key == "stale_busy") {
            const std::optional<int64_t> on = parseCount(value, 1);
            if (!on) {
                return fail(item, "stale_busy must be 0 or 1");
            }
            config.staleBusy = *on == 1;
        } else if (key == "slow_handshake") {
            const std::optional<int64_t> polls = parseCount(value, kMaxSlowHandshake);
            if (!polls) {
                return fail(item, "slow_handshake must be a whole number from 0 to " +
                                      std::to_string(kMaxSlowHandshake));
            }
            config.slowHandshake = static_cast<int>(*polls);
        } else if (key == "access_ns") {
            const std::optional<int64_t> ns = parseCount(value, kMaxAccessNs);
            if (!ns) {
                return fail(item, "access_ns must be a whole number from 0 to " +
                                      std::to_string(kMaxAccessNs));
            }
            config.accessCostNs = *ns;
        } else {
            // An item such as "=5" has an empty key and gets its own message instead of a pair of
            // empty quotes.
            return fail(item, key.empty() ? std::string("missing key")
                                          : "unknown key " + quotedText(key));
        }
    }
    return config;
}

} // namespace digitiser
