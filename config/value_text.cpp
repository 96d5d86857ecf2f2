/*
 * Turns single values into text and back without consulting a locale. Each read takes one token
 * from the stream through NextToken and ScanToken, then converts it strictly, so the whole token
 * must be a number. Every problem is recorded through StopAt, and from then on NextToken refuses
 * to scan, which keeps the first reason and its text for the caller.
 */
#include "config/value_text.h"

#include <charconv>
#include <cmath>
#include <ios>
#include <limits>
#include <system_error>

namespace config {

namespace {

// No number of any field needs more; a longer token is not a value of this format.
constexpr std::size_t kMaxTokenLength = 256;

// A fixed set of characters, because std::isspace depends on the C locale. It takes an int so that
// a character from the stream buffer can be passed straight in.
bool IsSpace(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Parses an optionally signed run of decimal digits. Magnitudes beyond 64 bits saturate, which
// is enough for limiting to any of the 32-bit field types.
std::optional<int64_t> ParseWhole(const std::string& token) {
    std::size_t i = 0;
    bool negative = false;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) {
        negative = token[i] == '-';
        ++i;
    }
    // An empty token or a lone sign has no digits and is no number.
    if (i == token.size()) {
        return std::nullopt;
    }
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    int64_t magnitude = 0;
    for (; i < token.size(); ++i) {
        const char c = token[i];
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        const int digit = c - '0';
        // The test comes before the multiplication, so nothing overflows. From 922337203685477580,
        // a next digit 7 gives exactly kMax, while 8 saturates. Once at kMax the value stays
        // there, but the loop runs on so that a later character that is no digit still rejects the
        // token.
        magnitude = magnitude > (kMax - digit) / 10 ? kMax : magnitude * 10 + digit;
    }
    return negative ? -magnitude : magnitude;
}

} // namespace

std::string FormatInteger(int64_t value) {
    return std::to_string(value);
}

std::string FormatFloat(float value) {
    char text[64];
    // Six digits with sign and exponent, as in "-1.17549e-38", fit easily in 64 characters, so the
    // error code is not looked at. to_chars writes no terminating NUL; result.ptr marks the end.
    const auto result =
        std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6);
    return std::string(text, result.ptr);
}

void ValueReader::StopAt(Stop why, const std::string& token) {
    stop_ = why;
    stoppedAt_ =
        token.size() > kShownTokenLength ? token.substr(0, kShownTokenLength) + "..." : token;
}

std::optional<std::string> ValueReader::NextToken() {
    if (Failed()) {
        return std::nullopt;
    }
    try {
        return ScanToken();
    } catch (const std::ios_base::failure&) {
        StopAt(Stop::kEnd, {}); // a read error (a failing disk) ends the values
        return std::nullopt;
    }
}

std::optional<std::string> ValueReader::ScanToken() {
    // Works on the buffer directly, which bypasses the stream's formatted input and its locale.
    // The end of input therefore shows as kEof here and not in the stream's state flags.
    std::streambuf* buffer = in_.rdbuf();
    constexpr auto kEof = std::char_traits<char>::eof();
    int c = buffer->sgetc();
    while (c != kEof && IsSpace(c)) {
        c = buffer->snextc();
    }
    std::string token;
    while (c != kEof && !IsSpace(c)) {
        // A token of exactly 256 characters is still accepted; one more stops the reader, so input
        // without white space cannot grow the string without bound.
        if (token.size() == kMaxTokenLength) {
            StopAt(Stop::kNotANumber, token);
            return std::nullopt;
        }
        token.push_back(static_cast<char>(c));
        c = buffer->snextc();
    }
    if (token.empty()) {
        StopAt(Stop::kEnd, token); // the file ends early (or cannot be read any further)
        return std::nullopt;
    }
    return token;
}

template <typename T> std::optional<T> ValueReader::ReadInteger() {
    const std::optional<std::string> token = NextToken();
    if (!token) {
        return std::nullopt;
    }
    const std::optional<int64_t> whole = ParseWhole(*token);
    if (!whole) {
        StopAt(Stop::kNotANumber, *token);
        return std::nullopt;
    }
    // All three field types fit in int64_t, so the limits can be compared with the parsed number
    // without a sign mix-up: "-1" for an unsigned field is below 0 and not a huge number.
    constexpr auto kLow = static_cast<int64_t>(std::numeric_limits<T>::min());
    constexpr auto kHigh = static_cast<int64_t>(std::numeric_limits<T>::max());
    if (*whole < kLow || *whole > kHigh) {
        StopAt(Stop::kBeyondField, *token);
        // Gives a value although the reader has now failed: "70000" read as 16-bit yields 32767,
        // "-1" read as unsigned yields 0. A caller that wants only exact values must ask Failed()
        // as well.
        return static_cast<T>(*whole < kLow ? kLow : kHigh);
    }
    return static_cast<T>(*whole);
}

std::optional<int16_t> ValueReader::ReadInt16() {
    return ReadInteger<int16_t>();
}

std::optional<int32_t> ValueReader::ReadInt32() {
    return ReadInteger<int32_t>();
}

std::optional<uint32_t> ValueReader::ReadUInt32() {
    return ReadInteger<uint32_t>();
}

std::optional<float> ValueReader::ReadFloat() {
    const std::optional<std::string> token = NextToken();
    if (!token) {
        return std::nullopt;
    }
    const char* first = token->data();
    const char* last = first + token->size();
    if (first != last && *first == '+') {
        // from_chars accepts a minus sign but no plus, so the plus is skipped by hand and "+0.5"
        // reads as 0.5.
        ++first;
        if (first != last && *first == '-') {
            StopAt(Stop::kNotANumber, *token); // "+-1" is no number
            return std::nullopt;
        }
    }
    double value = 0;
    const auto result = std::from_chars(first, last, value, std::chars_format::general);
    // Not a number, trailing characters, out of range, or "inf"/"nan": none is a setting.
    if (result.ec != std::errc() || result.ptr != last || !std::isfinite(value) ||
        std::fabs(value) > std::numeric_limits<float>::max()) {
        StopAt(Stop::kNotANumber, *token);
        return std::nullopt;
    }
    // The range check above keeps this narrowing defined: "1e39" is a finite double but was
    // refused. A tiny value such as "1e-60" passes and becomes 0.
    return static_cast<float>(value);
}

} // namespace config
