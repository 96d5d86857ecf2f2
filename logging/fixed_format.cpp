#include "logging/fixed_format.h"

#include "logging/c_locale.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace logging {

namespace {

// Below 2^40 the value times 10^6 fits in 64 bits with room to spare.
constexpr int kFastExponentLimit = 40;
constexpr uint64_t kMicro = 1000000;

// "00" to "99", two characters each.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

char* Fallback(char* out, float value, int width) {
    char text[kMaxFixedText + 320]; // FLT_MAX has 39 integer digits; keep a wide margin
    const int n = CLocaleSnprintf(text, sizeof text, "%*f", width, static_cast<double>(value));
    const std::size_t length =
        n < 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(n), kMaxFixedText);
    std::memcpy(out, text, length);
    return out + length;
}

} // namespace

char* AppendFixed6(char* out, float value, int width) {
    const uint32_t bits = std::bit_cast<uint32_t>(value);
    const bool negative = (bits >> 31) != 0;
    const int biased = static_cast<int>((bits >> 23) & 0xFF);
    const uint32_t fraction = bits & 0x7FFFFF;
    if (biased == 0xFF || biased - 127 >= kFastExponentLimit || width < 0 ||
        width > kMaxFixedWidth) {
        return Fallback(out, value, width);
    }

    // |value| = mantissa * 2^exponent exactly.
    const uint64_t mantissa = biased == 0 ? fraction : (fraction | 0x800000u);
    const int exponent = (biased == 0 ? 1 : biased) - 127 - 23;

    // Micro-units, rounded half to even from the exact binary value.
    uint64_t micros = 0;
    const uint64_t scaled = mantissa * kMicro; // below 2^44
    if (exponent >= 0) {
        micros = scaled << exponent;
    } else if (-exponent < 63) {
        const int shift = -exponent;
        const uint64_t whole = scaled >> shift;
        const uint64_t rest = scaled & ((uint64_t{1} << shift) - 1);
        const uint64_t half = uint64_t{1} << (shift - 1);
        micros = whole + ((rest > half || (rest == half && (whole & 1) != 0)) ? 1 : 0);
    }

    uint64_t integer = micros / kMicro;
    const auto decimals = static_cast<uint32_t>(micros - integer * kMicro);

    // Written in place, right to left, after blanking the widest padding: no bytes are read
    // back, so the field costs no store-to-load stalls.
    int digits = 1;
    for (uint64_t rest = integer; rest >= 10; rest /= 10) {
        ++digits;
    }
    const int length = (negative ? 1 : 0) + digits + 7; // at most 21 below 2^40
    const int pad = std::max(0, width - length);
    std::memset(out, ' ', kMaxFixedWidth);
    char* const end = out + pad + length;
    char* p = end - 6;
    // The three pairs of decimals by multiplication: the compiler keeps hardware divisions
    // here otherwise. Exact for every decimals value below 10^6.
    const auto high = static_cast<uint32_t>((uint64_t{decimals} * 109951163u) >> 40);
    const uint32_t low4 = decimals - high * 10000;
    const uint32_t middle = (low4 * 5243u) >> 19;
    const uint32_t pairs[3] = {high, middle, low4 - middle * 100};
    for (int i = 0; i < 3; ++i) {
        p[2 * i] = kDigitPairs[2 * pairs[i]];
        p[2 * i + 1] = kDigitPairs[2 * pairs[i] + 1];
    }
    *--p = '.';
    while (integer >= 100) {
        const auto pair = static_cast<uint32_t>(integer % 100);
        integer /= 100;
        *--p = kDigitPairs[2 * pair + 1];
        *--p = kDigitPairs[2 * pair];
    }
    if (integer >= 10) {
        *--p = kDigitPairs[2 * integer + 1];
        *--p = kDigitPairs[2 * integer];
    } else {
        *--p = static_cast<char>('0' + integer);
    }
    if (negative) {
        *--p = '-';
    }
    return end;
}

} // namespace logging
