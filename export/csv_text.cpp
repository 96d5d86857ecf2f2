#include "export/csv_text.h"

#include <charconv>

namespace sweep_export {

namespace {

// std::to_chars never consults the locale.
char* AppendShortest(char* p, char* end, double v) {
    return std::to_chars(p, end, v).ptr;
}

} // namespace

std::string CsvText(const SweepVolts& sweep) {
    std::string text = kCsvHeader;
    text += "\r\n";
    // A double takes at most 24 characters in its shortest form.
    constexpr std::size_t kLineRoom = 3 * 25 + 4;
    char line[kLineRoom];
    char* const end = line + kLineRoom;
    text.reserve(text.size() + sweep.seconds.size() * 40);
    for (std::size_t i = 0; i < sweep.seconds.size(); ++i) {
        char* p = AppendShortest(line, end, sweep.seconds[i]);
        for (const auto& channel : sweep.volts) {
            *p++ = ',';
            // The float widened exactly: its text reads back as the same float and double.
            p = AppendShortest(p, end, static_cast<double>(channel[i]));
        }
        *p++ = '\r';
        *p++ = '\n';
        text.append(line, p);
    }
    return text;
}

} // namespace sweep_export
