#include "logging/column_numbers.h"

#include "logging/c_locale.h"

#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale.h>
#include <string>

namespace logging {

namespace {

// The characters strtod and strtol skip before a number in the "C" locale.
constexpr bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

constexpr bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A mantissa below 2^53 and a power of ten up to 10^22 are both exact doubles, so one
// division of the two is the correctly rounded value of the decimal text. At most 19 digits
// are taken (they fit in 64 bits), so the power is at most 10^19.
constexpr uint64_t kExactMantissaLimit = uint64_t{1} << 53;
constexpr int kMaxExactDigits = 19;

constexpr std::array<double, kMaxExactDigits + 1> kPowersOfTen{
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,
    1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19};

// The first character from `p` on that strtod would not skip. Runs of spaces, the padding of
// the log's fixed-width fields, are skipped eight at a time.
const char* SkipBlanks(const char* p, const char* end) {
    if constexpr (std::endian::native == std::endian::little) {
        constexpr uint64_t kSpaces = 0x2020202020202020u;
        while (end - p >= 8) {
            uint64_t word;
            std::memcpy(&word, p, sizeof word);
            const uint64_t others = word ^ kSpaces; // zero bytes where there are spaces
            if (others != 0) {
                p += std::countr_zero(others) / 8;
                break;
            }
            p += 8;
        }
    }
    while (p != end && IsBlank(*p)) {
        ++p;
    }
    return p;
}

double StrtodOf(std::string_view text) {
    // strtod needs a terminated text; a log line is at most 80 characters.
    char small[128];
    if (text.size() < sizeof small) {
        std::memcpy(small, text.data(), text.size());
        small[text.size()] = '\0';
        return CLocaleStrtod(small);
    }
    const std::string copy(text);
    return CLocaleStrtod(copy.c_str());
}

// An exponent or a hexadecimal "0x" makes strtod read on.
bool MoreToRead(const char* p, const char* end) {
    return p != end && ((*p | 0x20) == 'e' || (*p | 0x20) == 'x');
}

double Signed(double magnitude, bool negative) {
    return std::bit_cast<double>(std::bit_cast<uint64_t>(magnitude) |
                                 (static_cast<uint64_t>(negative) << 63));
}

} // namespace

// Digit by digit; direct when at most 19 digits make a mantissa below 2^53, else strtod.
double ParseDecimalText(std::string_view text) {
    const char* const end = text.data() + text.size();
    const char* p = SkipBlanks(text.data(), end);
    const bool negative = p != end && *p == '-';
    p += p != end && (*p == '-' || *p == '+') ? 1 : 0;
    uint64_t mantissa = 0; // wraps beyond 19 digits, which go to strtod
    const char* const integerStart = p;
    for (; p != end && IsDigit(*p); ++p) {
        mantissa = mantissa * 10 + static_cast<uint64_t>(*p - '0');
    }
    const auto integerDigits = p - integerStart;
    std::ptrdiff_t fractionDigits = 0;
    if (p != end && *p == '.') {
        const char* const fractionStart = ++p;
        for (; p != end && IsDigit(*p); ++p) {
            mantissa = mantissa * 10 + static_cast<uint64_t>(*p - '0');
        }
        fractionDigits = p - fractionStart;
    }
    const auto digits = integerDigits + fractionDigits;
    if (digits == 0 || digits > kMaxExactDigits || mantissa >= kExactMantissaLimit ||
        MoreToRead(p, end)) {
        return StrtodOf(text);
    }
    return Signed(static_cast<double>(mantissa) / kPowersOfTen[fractionDigits], negative);
}

double CLocaleStrtod(const char* text) {
    const locale_t c = CLocale();
    if (c == static_cast<locale_t>(nullptr)) {
        return std::strtod(text, nullptr); // not reached with glibc: "C" always exists
    }
    return strtod_l(text, nullptr, c);
}

int64_t ParseInteger(std::string_view text) {
    const char* const end = text.data() + text.size();
    const char* p = SkipBlanks(text.data(), end);
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    const uint64_t limit = negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
    uint64_t value = 0;
    bool overflow = false;
    for (; p != end && IsDigit(*p); ++p) {
        const auto digit = static_cast<uint64_t>(*p - '0');
        if (value > (limit - digit) / 10) {
            overflow = true; // strtol reads on to the end of the digits and saturates
        } else if (!overflow) {
            value = value * 10 + digit;
        }
    }
    if (overflow) {
        return negative ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    }
    // Negated in unsigned arithmetic: -2^63 has no positive counterpart in int64.
    return negative ? static_cast<int64_t>(uint64_t{0} - value) : static_cast<int64_t>(value);
}

int64_t IntegerAt(std::string_view line, std::size_t column) {
    return column < line.size() ? ParseInteger(line.substr(column)) : 0;
}

} // namespace logging
