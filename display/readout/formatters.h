#pragma once
// The texts with units that both views show: time, frequency, voltage, decibels, milliwatts.
// Each text keeps its trailing blanks: texts are drawn opaque at fixed places, and the blanks
// overwrite what a longer earlier text left there. Thresholds are compared in double
// precision; a value that is not a number takes the last (smallest-unit) form. The numbers
// always have a decimal point, whatever the locale.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace display {

std::string FormatTime(float seconds);
std::string FormatFrequency(float hertz);
std::string FormatVoltage(float volts);
std::string FormatDecibels(float decibels);
std::string FormatMilliwatts(float milliwatts);

// The same texts written into a caller's buffer, for code that draws at every sweep and
// should not allocate. The buffer holds the longest text of any formatter (the largest float
// in its smallest unit) and its terminating NUL; the view returned points into it.
inline constexpr std::size_t kFormatCapacity = 64;
using FormatBuffer = std::array<char, kFormatCapacity>;

std::string_view FormatTime(FormatBuffer& out, float seconds);
std::string_view FormatFrequency(FormatBuffer& out, float hertz);
std::string_view FormatVoltage(FormatBuffer& out, float volts);
std::string_view FormatDecibels(FormatBuffer& out, float decibels);
std::string_view FormatMilliwatts(FormatBuffer& out, float milliwatts);

} // namespace display
