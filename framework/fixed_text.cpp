#include "framework/fixed_text.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>

namespace framework {

namespace {

__extension__ typedef unsigned __int128 Uint128;

// Below 2^43 a value in units of 10^-6 fits in 63 bits.
constexpr int kFastExponentLimit = 43;

// "00" to "99", two characters each.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

constexpr uint64_t PowerOfTen(int n) {
    uint64_t p = 1;
    for (int i = 0; i < n; ++i) {
        p *= 10;
    }
    return p;
}

// Right-aligns the `length` characters at `text` in `width` and writes them at `out`.
char* Pad(char* out, const char* text, int length, int width) {
    if (length < width) {
        std::memset(out, ' ', static_cast<std::size_t>(width - length));
        out += width - length;
    }
    std::memcpy(out, text, static_cast<std::size_t>(length));
    return out + length;
}

// Digits of `value` written backwards ending at `end`, at least `minDigits` of them; returns
// the first one.
[[gnu::always_inline]] inline char* DigitsBackwards(char* end, uint64_t value, int minDigits) {
    char* p = end;
    while (value >= 100) {
        const auto pair = static_cast<std::size_t>(value % 100) * 2;
        value /= 100;
        *--p = kDigitPairs[pair + 1];
        *--p = kDigitPairs[pair];
        minDigits -= 2;
    }
    if (value >= 10) {
        const auto pair = static_cast<std::size_t>(value) * 2;
        *--p = kDigitPairs[pair + 1];
        *--p = kDigitPairs[pair];
        minDigits -= 2;
    } else {
        *--p = static_cast<char>('0' + value);
        --minDigits;
    }
    while (minDigits-- > 0) {
        *--p = '0';
    }
    return p;
}

// mantissa * scale / 2^shift rounded half to even (shift >= 1); the quotient fits in 64 bits.
template <typename Wide> uint64_t RoundedQuotient(uint64_t mantissa, uint64_t scale, int shift) {
    const Wide scaled = static_cast<Wide>(mantissa) * scale;
    const Wide whole = scaled >> shift;
    const Wide rest = scaled & ((Wide{1} << shift) - 1);
    const Wide half = Wide{1} << (shift - 1);
    const bool up = rest > half || (rest == half && (whole & 1) != 0);
    return static_cast<uint64_t>(whole) + (up ? 1 : 0);
}

// |value| = mantissa * 2^-shift (a double's mantissa, shift >= 10) in units of 10^-precision,
// rounded half to even from the exact binary value. Trailing zero bits go first, so that a
// float's 24 mantissa bits take the 64-bit route. A product below 2^73 shifted by 75 or more
// is less than half a unit and rounds to 0.
template <int kPrecision> uint64_t DoubleUnits(uint64_t mantissa, int shift) {
    constexpr uint64_t kScale = PowerOfTen(kPrecision);
    if (mantissa == 0) {
        return 0;
    }
    const int zeros = std::min(std::countr_zero(mantissa), shift);
    mantissa >>= zeros;
    shift -= zeros;
    if (shift == 0) {
        return mantissa * kScale;
    }
    if (mantissa < (uint64_t{1} << 43) && shift < 64) {
        return RoundedQuotient<uint64_t>(mantissa, kScale, shift);
    }
    if (shift < 75) {
        return RoundedQuotient<Uint128>(mantissa, kScale, shift);
    }
    return 0;
}

// Writes the field of a value of `units` of 10^-precision (below 2^43 / 10^-precision). A
// constant precision turns the divisions into multiplications.
template <int kPrecision>
[[gnu::always_inline]] inline char* WriteUnits(char* out, bool negative, uint64_t units,
                                               int width) {
    constexpr uint64_t kScale = PowerOfTen(kPrecision);
    // Written in place from the right, after blanks for the padding: reading back what was
    // just written in small pieces would stall on store forwarding.
    const uint64_t integer = units / kScale;
    int digits = 1;
    for (uint64_t rest = integer; rest >= 10; rest /= 10) {
        ++digits;
    }
    const int length = (negative ? 1 : 0) + digits + (kPrecision > 0 ? 1 + kPrecision : 0);
    static constexpr char kBlanks[kMaxFixedWidth + 1] = "                ";
    std::memcpy(out, kBlanks, kMaxFixedWidth);
    char* const end = out + std::max(length, width);
    char* p = end;
    if constexpr (kPrecision == 6) {
        // Three pairs found at once by multiplications, exact below 10^6: dividing by 100 pair
        // after pair makes a chain that every log line would wait on.
        const auto decimals = static_cast<uint32_t>(units % kScale);
        const auto high = static_cast<uint32_t>((uint64_t{decimals} * 109951163u) >> 40);
        const uint32_t low4 = decimals - high * 10000;
        const uint32_t middle = (low4 * 5243u) >> 19;
        const uint32_t pairs[3] = {high, middle, low4 - middle * 100};
        p -= 6;
        for (int i = 0; i < 3; ++i) {
            p[2 * i] = kDigitPairs[2 * pairs[i]];
            p[2 * i + 1] = kDigitPairs[2 * pairs[i] + 1];
        }
        *--p = '.';
    } else if constexpr (kPrecision > 0) {
        auto decimals = static_cast<uint32_t>(units % kScale); // below 10^6
        for (int i = 0; i < kPrecision / 2; ++i) {
            const auto pair = static_cast<std::size_t>(decimals % 100) * 2;
            decimals /= 100;
            *--p = kDigitPairs[pair + 1];
            *--p = kDigitPairs[pair];
        }
        if constexpr (kPrecision % 2 != 0) {
            *--p = static_cast<char>('0' + decimals);
        }
        *--p = '.';
    }
    p = DigitsBackwards(p, integer, 1);
    if (negative) {
        *--p = '-';
    }
    return end;
}

template <int kPrecision>
char* FastFixed(char* out, bool negative, uint64_t mantissa, int shift, int width) {
    return WriteUnits<kPrecision>(out, negative, DoubleUnits<kPrecision>(mantissa, shift), width);
}

// Values out of the fast path: not finite or at least 2^43. The standard's conversion is the
// C locale's printf one.
char* SlowFixed(char* out, double value, int width, int precision) {
    char text[kMaxFixedChars];
    const std::to_chars_result result =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, precision);
    const int length = result.ec == std::errc{} ? static_cast<int>(result.ptr - text) : 0;
    return Pad(out, text, length, width);
}

} // namespace

char* AppendFixed(char* out, double value, int width, int precision) {
    width = std::clamp(width, 0, kMaxFixedWidth);
    precision = std::clamp(precision, 0, kMaxFixedPrecision);

    const uint64_t bits = std::bit_cast<uint64_t>(value);
    const bool negative = (bits >> 63) != 0;
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    if (biased - 1023 >= kFastExponentLimit) { // also infinities and NaNs
        return SlowFixed(out, value, width, precision);
    }
    // |value| = mantissa * 2^-shift exactly; below 2^43 the shift is at least 10.
    const uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
    const uint64_t mantissa = biased == 0 ? fraction : (fraction | (uint64_t{1} << 52));
    const int shift = 1075 - (biased == 0 ? 1 : biased);
    switch (precision) {
    case 0:
        return FastFixed<0>(out, negative, mantissa, shift, width);
    case 1:
        return FastFixed<1>(out, negative, mantissa, shift, width);
    case 2:
        return FastFixed<2>(out, negative, mantissa, shift, width);
    case 3:
        return FastFixed<3>(out, negative, mantissa, shift, width);
    case 4:
        return FastFixed<4>(out, negative, mantissa, shift, width);
    case 5:
        return FastFixed<5>(out, negative, mantissa, shift, width);
    default:
        return FastFixed<6>(out, negative, mantissa, shift, width);
    }
}

char* AppendFloatFixed6(char* out, float value, int width) {
    width = std::clamp(width, 0, kMaxFixedWidth);
    const uint32_t bits = std::bit_cast<uint32_t>(value);
    const int biased = static_cast<int>((bits >> 23) & 0xFF);
    if (biased - 127 >= kFastExponentLimit) { // also infinities and NaNs
        return SlowFixed(out, static_cast<double>(value), width, 6);
    }
    // |value| = mantissa * 2^exponent exactly. Below 2^43 the 24 mantissa bits times 10^6 fit
    // in 64 bits as they stand; below 2^-40 the value is less than half a unit.
    const uint64_t fraction = bits & 0x7FFFFFu;
    const uint64_t mantissa = biased == 0 ? fraction : (fraction | 0x800000u);
    const int exponent = (biased == 0 ? 1 : biased) - 150;
    constexpr uint64_t kMicro = 1000000;
    uint64_t units = 0;
    if (exponent >= 0) {
        units = (mantissa << exponent) * kMicro;
    } else if (exponent > -64) {
        units = RoundedQuotient<uint64_t>(mantissa, kMicro, -exponent);
    }
    return WriteUnits<6>(out, (bits >> 31) != 0, units, width);
}

char* AppendInteger(char* out, int64_t value, int width, int minDigits) {
    width = std::clamp(width, 0, 20);
    minDigits = std::clamp(minDigits, 1, 20);
    // The magnitude in unsigned arithmetic, so that the most negative value has one too.
    const bool negative = value < 0;
    const uint64_t magnitude =
        negative ? uint64_t{0} - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    char text[kMaxIntegerChars];
    char* const end = text + sizeof text;
    char* p = DigitsBackwards(end, magnitude, minDigits);
    if (negative) {
        *--p = '-';
    }
    return Pad(out, p, static_cast<int>(end - p), width);
}

char* AppendText(char* out, std::string_view text) {
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

} // namespace framework
