#pragma once
// printf-style number fields that never depend on the locale: "%<width>.<precision>f" and
// "%<width>.<digits>d" with exactly the bytes printf gives in the C locale (the value's exact
// binary value rounded half to even, '-' on every value with the sign bit, "inf" and "nan"
// padded like numbers). Qt programs switch LC_NUMERIC to the user's locale at start, and a
// decimal comma would break every text of the instrument, so nothing here calls printf.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace display {

inline constexpr int kMaxFixedWidth = 16;
inline constexpr int kMaxFixedPrecision = 6;
// Longest field AppendFixed writes: a sign, the 309 integer digits of the largest double, the
// point and six decimals.
inline constexpr std::size_t kMaxFixedChars = 320;
// Longest field AppendInteger writes: a sign and 19 digits.
inline constexpr std::size_t kMaxIntegerChars = 24;

// Writes "%<width>.<precision>f" of `value` at `out` (no terminator) and returns the end.
// `out` needs room for kMaxFixedChars characters, and bytes past the returned end may be
// overwritten; width is at most kMaxFixedWidth and precision at most kMaxFixedPrecision
// (larger ones are limited to these).
char* AppendFixed(char* out, double value, int width, int precision);

// Writes "%<width>.<minDigits>d" of `value` at `out` (no terminator) and returns the end.
// `out` needs room for kMaxIntegerChars characters; width and minDigits are at most 20.
char* AppendInteger(char* out, int64_t value, int width, int minDigits = 1);

// Copies `text` to `out` and returns the end (a small helper for building lines).
char* AppendText(char* out, std::string_view text);

} // namespace display
