#pragma once
// The log writer's numbers where they stand: a blank, then a twelve-character field of "%12f"
// (blanks, an optional sign, one to five digits, the point and six decimals), read eight
// characters at a time. Used by ParseDecimal before anything slower.

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace logging::fixed {

inline constexpr std::size_t kFieldText = 13; // the blank and the field

// Bytes of the word that are not decimal digits are nonzero in the result. A digit is
// 0x30 .. 0x39: its high half is 3, and still 3 after adding 6. A carry out of a byte of 0xFA
// or more can only disturb the bytes after that byte, which is no digit itself.
inline uint64_t NonDigits(uint64_t word) {
    constexpr uint64_t kHigh = 0xF0F0F0F0F0F0F0F0u;
    constexpr uint64_t kThrees = 0x3030303030303030u;
    return ((word & kHigh) ^ kThrees) | (((word + 0x0606060606060606u) & kHigh) ^ kThrees);
}

// The value of the first `count` (1 .. 8) digit characters of a little-endian word: they are
// moved to its top, with zero digits before them, and the eight digits combined pairwise.
inline uint64_t DigitsValue(uint64_t word, int count) {
    uint64_t v = (word & 0x0F0F0F0F0F0F0F0Fu) << (8 * (8 - count));
    v = v * 10 + (v >> 8);
    constexpr uint64_t kPairs = 0x000000FF000000FFu;
    v = ((v & kPairs) * (100 + (uint64_t{1000000} << 32)) +
         ((v >> 16) & kPairs) * (1 + (uint64_t{10000} << 32))) >>
        32;
    return static_cast<uint32_t>(v);
}

// Reads the field at the start of `text` into `value` when the text has exactly that shape
// and nothing after it continues the number (a digit or an exponent); then `value` is what
// strtod gives. False for anything else.
inline bool ReadField(std::string_view text, double& value) {
    if constexpr (std::endian::native != std::endian::little) {
        return false;
    }
    if (text.size() < kFieldText) {
        return false;
    }
    const char* t = text.data();
    if (text.size() > kFieldText) {
        const char next = t[kFieldText];
        if ((next >= '0' && next <= '9') || (next | 0x20) == 'e') {
            return false;
        }
    }
    uint64_t head; // characters 0 .. 7: blanks, sign, the integer digits
    uint64_t tail; // characters 5 .. 12: the last integer digit, the point, six decimals
    std::memcpy(&head, t, sizeof head);
    std::memcpy(&tail, t + 5, sizeof tail);
    constexpr uint64_t kPointByte = uint64_t{0xFF} << 8;
    if ((tail & kPointByte) != uint64_t{'.'} << 8 ||
        NonDigits((tail & ~kPointByte) | (uint64_t{'0'} << 8)) != 0) {
        return false;
    }
    // The integer digits run back from character 5 to the last character that is none.
    const uint64_t others = NonDigits(head) & 0x0000FFFFFFFFFFFFu; // characters 0 .. 5
    if (others == 0) {
        return false; // six integer digits: no blank before them
    }
    const int last = (63 - std::countl_zero(others)) / 8;
    const char sign = static_cast<char>(head >> (8 * last));
    const uint64_t before = last == 0 ? 0 : (uint64_t{1} << (8 * last)) - 1;
    if ((sign != ' ' && sign != '-' && sign != '+') ||
        ((head ^ 0x2020202020202020u) & before) != 0) {
        return false;
    }
    const uint64_t integer = DigitsValue(head >> (8 * (last + 1)), 5 - last);
    const uint64_t decimals = DigitsValue(tail >> 16, 6);
    // Below 10^11: exact as a double, as is 10^6, so the one division rounds correctly.
    const double magnitude = static_cast<double>(integer * 1000000 + decimals) / 1e6;
    value = std::bit_cast<double>(std::bit_cast<uint64_t>(magnitude) |
                                  (static_cast<uint64_t>(sign == '-') << 63));
    return true;
}

} // namespace logging::fixed
