/*
 * Turns the qvaport-capture command line into a CaptureOptions record. Arguments are consumed
 * strictly as name and value pairs; each value passes a bounded integer parse, a word table or a
 * floating-point parse, and the first problem ends the run with a message and no record. Options
 * not given keep the struct's defaults. The usage text repeats those defaults and the limits by
 * hand, so a change to either must be made in both places.
 */
#include "capture_options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <map>

namespace qvaport::tools {

const char* const kCaptureUsage =
    "usage: qvaport-capture [options]\n"
    "  --port N           parallel port index 0..2 (default 1)\n"
    "  --rate N           rate index 0..19, 0 = 100 s/div .. 19 = 50 us/div (default 12)\n"
    "  --count N          samples per channel 1..16384 (default 500)\n"
    "  --range1 N         channel 1 range index 0..7, 0 = 10 V/div .. 7 = 50 mV/div (default 0)\n"
    "  --range2 N         channel 2 range index 0..7 (default 0)\n"
    "  --coupling1 ac|dc  channel 1 coupling (default ac)\n"
    "  --coupling2 ac|dc  channel 2 coupling (default ac)\n"
    "  --trigger off|rise|fall   trigger mode (default off)\n"
    "  --level N          trigger level in percent of full scale -100..100 (default 0)\n"
    "  --source ch1|ch2|ext      trigger source (default ch1)\n"
    "  --delay N          sweep delay in ticks of 0.25 ms 0..65535 (default 0)\n"
    "  --timeout S        give up after S seconds (default: sweep time + 5 s)\n"
    "The device comes from QVAPORT_DEVICE (unset: the emulated digitiser, whose inputs\n"
    "QVAPORT_EMULATOR sets), for example QVAPORT_DEVICE=/dev/parport0.\n"
    "Prints a header line, then one line per sample: index, channel 1 and channel 2 counts.\n";

namespace {

bool parseInt(const std::string& text, int lo, int hi, int* out) {
    int v = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, v);
    // The error code catches an empty text, a leading blank or plus sign and a number beyond int;
    // p != end catches trailing text such as "12x"; the rest is the option's inclusive range. *out
    // keeps its old value on failure.
    if (ec != std::errc() || p != end || v < lo || v > hi) {
        return false;
    }
    *out = v;
    return true;
}

bool parseWord(const std::string& text, const std::map<std::string, int>& words, int* out) {
    const auto it = words.find(text);
    if (it == words.end()) {
        return false;
    }
    *out = it->second;
    return true;
}

} // namespace

// `error` must point to a string and is written only on failure. A repeated option is accepted and
// its last value wins.
std::optional<CaptureOptions> parseCaptureOptions(const std::vector<std::string>& args,
                                                  std::string* error) {
    static const std::map<std::string, int> couplings{{"ac", 0}, {"dc", 1}};
    static const std::map<std::string, int> modes{{"off", 0}, {"rise", 1}, {"fall", 2}};
    static const std::map<std::string, int> sources{{"ch1", 0}, {"ch2", 1}, {"ext", 2}};
    CaptureOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        // This test precedes the name lookup, so a trailing "--foo" is reported as lacking a
        // value, not as unknown.
        if (i + 1 >= args.size()) {
            *error = name.rfind("--", 0) == 0 ? "option " + name + " needs a value"
                                              : "unknown option " + name;
            return std::nullopt;
        }
        // The value is taken whatever it looks like, which is what lets "--level -5" through.
        const std::string& value = args[++i];
        bool ok = false;
        if (name == "--port") {
            ok = parseInt(value, 0, 2, &o.port);
        } else if (name == "--rate") {
            ok = parseInt(value, 0, 19, &o.rate);
        } else if (name == "--count") {
            ok = parseInt(value, 1, 16384, &o.count);
        } else if (name == "--range1" || name == "--range2") {
            // The name's last character picks the slot: '1' - '1' is 0 for channel 1, '2' - '1' is
            // 1 for channel 2.
            ok = parseInt(value, 0, 7, &o.range[name.back() - '1']);
        } else if (name == "--coupling1" || name == "--coupling2") {
            ok = parseWord(value, couplings, &o.coupling[name.back() - '1']);
        } else if (name == "--trigger") {
            ok = parseWord(value, modes, &o.triggerMode);
        } else if (name == "--level") {
            ok = parseInt(value, -100, 100, &o.triggerLevel);
        } else if (name == "--source") {
            ok = parseWord(value, sources, &o.triggerSource);
        } else if (name == "--delay") {
            ok = parseInt(value, 0, 65535, &o.delayTicks);
        } else if (name == "--timeout") {
            char* end = nullptr;
            o.timeoutSeconds = std::strtod(value.c_str(), &end);
            // An unmoved end means no number was found, and an end short of the terminator means
            // trailing text. strtod also accepts "inf" and "nan", hence isfinite. Zero is refused
            // because in this field it means the derived default timeout.
            ok = end != value.c_str() && *end == '\0' && std::isfinite(o.timeoutSeconds) &&
                 o.timeoutSeconds > 0;
        } else {
            *error = "unknown option " + name;
            return std::nullopt;
        }
        if (!ok) {
            *error = "bad value '" + value + "' for " + name;
            return std::nullopt;
        }
    }
    return o;
}

} // namespace qvaport::tools
