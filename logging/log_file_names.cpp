#include "logging/log_file_names.h"

#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <memory>
#include <string_view>

namespace logging {

namespace {

// Longest run of trailing digits that counts as the base number. Longer runs keep their
// leading digits as they are, so the number written back always fits into the run.
constexpr std::size_t kMaxNumberDigits = 8;
// Leading numbers are read no further than this, so no value can overflow.
constexpr int64_t kLeadingNumberCap = 1000000000;

struct SplitName {
    std::string directory; // up to and including the last '/'; empty for the current one
    std::string base;
    std::string extension; // from the last dot of the file name, with the dot; may be empty
};

SplitName Split(const std::string& name) {
    SplitName parts;
    const std::size_t slash = name.rfind('/');
    const std::size_t fileStart = slash == std::string::npos ? 0 : slash + 1;
    parts.directory = name.substr(0, fileStart);
    const std::string file = name.substr(fileStart);
    const std::size_t dot = file.rfind('.');
    if (dot == std::string::npos) {
        parts.base = file;
    } else {
        parts.base = file.substr(0, dot);
        parts.extension = file.substr(dot);
    }
    return parts;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The decimal number that `text` starts with; 0 if it starts with anything else.
int64_t LeadingNumber(const std::string& text, std::size_t from = 0) {
    int64_t value = 0;
    for (std::size_t i = from; i < text.size() && IsDigit(text[i]); ++i) {
        value = std::min(value * 10 + (text[i] - '0'), kLeadingNumberCap);
    }
    return value;
}

// The number part at the end of a base name: its digit count and value.
struct BaseNumber {
    std::size_t digits = 0;
    int64_t value = 0;
    int64_t limit = 999; // 10^(digits + 3) - 1: the count N = value * 1000 + e stays below it
};

BaseNumber NumberPart(const std::string& base) {
    BaseNumber number;
    while (number.digits < base.size() && number.digits < kMaxNumberDigits &&
           IsDigit(base[base.size() - 1 - number.digits])) {
        ++number.digits;
    }
    number.value = LeadingNumber(base, base.size() - number.digits);
    number.limit = 1000;
    for (std::size_t i = 0; i < number.digits; ++i) {
        number.limit *= 10;
    }
    number.limit -= 1;
    return number;
}

// Writes `value` into the last `digits` characters of `base`, zero-filled (the digits it does
// not reach were leading zeros, since the value only ever grows).
void WriteNumber(std::string& base, std::size_t digits, int64_t value) {
    for (std::size_t i = 0; i < digits; ++i) {
        base[base.size() - 1 - i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
}

std::string NumberedExtension(int64_t e) {
    char text[24];
    std::snprintf(text, sizeof text, ".%3.3lld", static_cast<long long>(e));
    return text;
}

} // namespace

int32_t HighestLogExtension(const std::string& name) {
    const SplitName parts = Split(name);
    const std::string prefix = parts.base + ".";
    const std::string directory = parts.directory.empty() ? "." : parts.directory;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(directory.c_str()), closedir);
    if (!dir) {
        return -1;
    }
    int64_t highest = -1;
    while (const dirent* entry = readdir(dir.get())) {
        const std::string file = entry->d_name;
        if (file == "." || file == "..") {
            continue;
        }
        if (file.size() >= prefix.size() && file.compare(0, prefix.size(), prefix) == 0) {
            highest = std::max(highest, LeadingNumber(file, prefix.size()));
        }
    }
    return static_cast<int32_t>(highest);
}

bool NamesALogFile(const std::string& name) {
    const std::size_t slash = name.rfind('/');
    const std::string_view file =
        std::string_view(name).substr(slash == std::string::npos ? 0 : slash + 1);
    return !file.empty() && file != "." && file != "..";
}

bool IsNumberedLogName(const std::string& name) {
    const std::string extension = Split(name).extension;
    return !extension.empty() && IsDigit(extension.back());
}

std::string WithoutLogExtension(const std::string& name) {
    const SplitName parts = Split(name);
    return parts.directory + parts.base;
}

bool NextLogFileName(std::string& name, int16_t step) {
    if (!NamesALogFile(name)) {
        return false;
    }
    SplitName parts = Split(name);
    const BaseNumber number = NumberPart(parts.base);
    int64_t n = number.value * 1000;

    if (!parts.extension.empty()) {
        if (!IsDigit(parts.extension.back())) {
            return true; // a name such as data.txt is used again as it is
        }
        int64_t e = LeadingNumber(parts.extension, 1) + step;
        n += e;
        if (e >= 1000) {
            e = 0;
            if (n >= number.limit) {
                return false;
            }
            WriteNumber(parts.base, number.digits, n / 1000);
        }
        parts.extension = NumberedExtension(e);
    } else {
        for (;;) {
            const int32_t highest = HighestLogExtension(parts.directory + parts.base);
            if (highest == 999) {
                if (number.digits == 0) {
                    return false;
                }
                n += 1000;
                if (n >= number.limit) {
                    return false;
                }
                WriteNumber(parts.base, number.digits, n / 1000);
                continue;
            }
            const int64_t e = highest == -1 ? 0 : int64_t{highest} + step;
            parts.extension = NumberedExtension(e);
            break;
        }
    }
    name = parts.directory + parts.base + parts.extension;
    return true;
}

} // namespace logging
