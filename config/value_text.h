#pragma once
// The text of single values in a configuration file: writing integers and floats, and reading
// them back one at a time with the limits of their field types.
//
// Both directions ignore the process locale: a file written under one LC_NUMERIC must read back
// under any other, and the window layer sets the locale from the environment.

#include <cstdint>
#include <istream>
#include <optional>
#include <string>

namespace config {

// Plain decimal, with a leading minus sign when negative.
std::string FormatInteger(int64_t value);

// General notation with 6 significant digits and no trailing zeros, exponent notation only
// for very large or very small values: 0, 0.5, 13.05, 1e-05, 1.23457e+06.
std::string FormatFloat(float value);

// Reads values separated by any white space. The first value that is missing, is not a number
// of the asked kind, or is too long stops the reader: it and every later read give nothing.
// A whole number outside the field's type is limited to the type's range and handed out, and
// stops the reader after it.
class ValueReader {
public:
    explicit ValueReader(std::istream& in) : in_(in) {}

    std::optional<int16_t> ReadInt16();
    std::optional<int32_t> ReadInt32();
    std::optional<uint32_t> ReadUInt32();
    // Only finite numbers within the range of a float count as floats.
    std::optional<float> ReadFloat();

    bool Failed() const { return stop_ != Stop::kNone; }

    // Why the reader stopped, and the text it stopped at (cut to kShownTokenLength).
    enum class Stop { kNone, kEnd, kNotANumber, kBeyondField };
    Stop Stopped() const { return stop_; }
    const std::string& StoppedAt() const { return stoppedAt_; }
    static constexpr std::size_t kShownTokenLength = 24;

private:
    void StopAt(Stop why, const std::string& token);

    template <typename T> std::optional<T> ReadInteger();
    std::optional<std::string> NextToken();
    std::optional<std::string> ScanToken();

    std::istream& in_;
    Stop stop_ = Stop::kNone;
    std::string stoppedAt_;
};

} // namespace config
