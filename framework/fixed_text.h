#pragma once
// printf-style number fields that never depend on the locale: "%<width>.<precision>f" and
// "%<width>.<digits>d" with exactly the bytes printf gives in the C locale (the value's exact
// binary value rounded half to even, '-' on every value with the sign bit, "inf" and "nan"
// padded like numbers). Qt programs switch LC_NUMERIC to the user's locale at start, and a
// decimal comma would break every text of the instrument and every log file, so nothing here
// calls printf. The readouts and the log writer's sample lines are written with it.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace framework {

inline constexpr int kMaxFixedWidth = 16;
inline constexpr int kMaxFixedPrecision = 6;
// Longest field AppendFixed writes: a sign, the 309 integer digits of the largest double, the
// point and six decimals.
inline constexpr std::size_t kMaxFixedChars = 320;
// Longest field AppendFixed writes for a value a float holds (the log's numbers): a sign, the 39
// integer digits of the largest float, the point and six decimals; more than kMaxFixedWidth.
inline constexpr std::size_t kMaxFloatFixedChars = 48;
// Longest field AppendInteger writes: a sign and 19 digits.
inline constexpr std::size_t kMaxIntegerChars = 24;

// Writes "%<width>.<precision>f" of `value` at `out` (no terminator) and returns the end.
// `out` needs room for kMaxFixedChars characters (kMaxFloatFixedChars for a value a float
// holds), and bytes past the returned end may be overwritten; width is at most kMaxFixedWidth
// and precision at most kMaxFixedPrecision (larger ones are limited to these).
char* AppendFixed(char* out, double value, int width, int precision);

// AppendFixed(out, value, width, 6) of a float, "%<width>f" as the log record writes its
// times and voltages: the same bytes, from the float's own 24 mantissa bits, which keeps the
// longest record quick. `out` needs room for kMaxFloatFixedChars characters.
char* AppendFloatFixed6(char* out, float value, int width);

// Writes "%<width>.<minDigits>d" of `value` at `out` (no terminator) and returns the end.
// `out` needs room for kMaxIntegerChars characters; width and minDigits are at most 20.
char* AppendInteger(char* out, int64_t value, int width, int minDigits = 1);

// Copies `text` to `out` and returns the end (a small helper for building lines).
char* AppendText(char* out, std::string_view text);

} // namespace framework
