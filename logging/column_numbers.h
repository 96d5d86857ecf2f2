#pragma once
// The numbers in a log file's columns: the leading number of a text, read exactly as strtol
// (base 10) and strtod read it in the "C" locale, whatever locale the program runs in. The
// program sets the user's locale at start, under which strtod would stop at the point of
// "0.5" where the locale writes a comma.
//
// The decimal numbers the log writer writes (sign, digits, point, digits) are converted here
// directly when one correctly rounded division gives the exact result; every other text goes
// to strtod in the "C" locale, so both ways give the same double, bit for bit. The writer's
// own fields are read fastest (fixed_decimal.h).

#include "logging/fixed_decimal.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace logging {

// strtod of a NUL-terminated text in the "C" locale; 0 when the text holds no number.
double CLocaleStrtod(const char* text);

// The general reading behind ParseDecimal, for any text.
double ParseDecimalText(std::string_view text);

// The leading decimal number of `text` (blanks first skipped), as CLocaleStrtod reads it;
// 0 when there is none. `text` need not be NUL-terminated; a NUL ends the number like any
// other character that cannot continue it.
inline double ParseDecimal(std::string_view text) {
    double value;
    return fixed::ReadField(text, value) ? value : ParseDecimalText(text);
}

// The leading integer of `text` as strtol reads it in base 10: blanks skipped, an optional
// sign, digits; 0 when there is none, INT64_MAX or INT64_MIN when it does not fit.
int64_t ParseInteger(std::string_view text);

// The number found by skipping blanks from character `column` of a line (counting from 0);
// a line too short gives 0.
inline double DecimalAt(std::string_view line, std::size_t column) {
    return column < line.size() ? ParseDecimal(line.substr(column)) : 0.0;
}
int64_t IntegerAt(std::string_view line, std::size_t column);

} // namespace logging
