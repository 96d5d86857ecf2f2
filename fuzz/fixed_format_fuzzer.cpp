// The fixed-point writer (framework/fixed_text.h) against snprintf in the "C" locale, byte for
// byte, for every value bit pattern (infinities, NaNs and subnormals included):
// - AppendFloatFixed6, "%*f" of a float, width 0 .. 16, as the log records use it, within the
//   room a float's field has;
// - AppendFixed of a double, "%*.*f", width 0 .. 16 and precision 0 .. 6 (larger ones are
//   limited to these), as the readouts use it, and AppendInteger, "%*.*lld", width 0 .. 20,
//   digits 1 .. 20.
// The process runs in the program's locale with a decimal comma (see check.h): the writer must
// not depend on it.
//
// Input: a kind byte, then the value's bits and the width, precision or digits.

#include "check.h"
#include "framework/fixed_text.h"

#include <algorithm>
#include <bit>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fuzzer/FuzzedDataProvider.h>
#include <locale.h>
#include <string>

namespace {

// snprintf in the "C" locale, whatever the process's locale.
std::string CFormat(const char* format, ...) {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    const locale_t previous = uselocale(c);
    char text[512];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    uselocale(previous);
    return std::string(text, static_cast<std::size_t>(std::max(n, 0)));
}

void Compare(const std::string& got, const std::string& want, const char* what, double value,
             int width, int precision) {
    FUZZ_CHECK(got == want, "%s of %a (width %d, precision %d): \"%s\", printf gives \"%s\"", what,
               value, width, precision, got.c_str(), want.c_str());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::UseProgramLocale();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const int kind = in.ConsumeIntegralInRange<int>(0, 2);
    // Room for the longest field, and a guard past it that no formatter may touch.
    char buffer[framework::kMaxFixedChars + 64];
    char* const out = buffer;
    const char* const begin = buffer;
    if (kind == 0) {
        const float value = std::bit_cast<float>(in.ConsumeIntegral<uint32_t>());
        const int width = in.ConsumeIntegralInRange<int>(0, framework::kMaxFixedWidth);
        std::memset(buffer, '#', sizeof buffer);
        const char* end = framework::AppendFloatFixed6(out, value, width);
        FUZZ_CHECK(end >= out &&
                       static_cast<std::size_t>(end - out) <= framework::kMaxFloatFixedChars,
                   "AppendFloatFixed6 wrote %td characters", end - out);
        FUZZ_CHECK(std::all_of(out + framework::kMaxFloatFixedChars, buffer + sizeof buffer,
                               [](char c) { return c == '#'; }),
                   "AppendFloatFixed6 wrote past its %zu characters",
                   framework::kMaxFloatFixedChars);
        Compare(std::string(begin, end), CFormat("%*f", width, static_cast<double>(value)),
                "AppendFloatFixed6", static_cast<double>(value), width, 6);
    } else if (kind == 1) {
        const double value = std::bit_cast<double>(in.ConsumeIntegral<uint64_t>());
        const int width = in.ConsumeIntegralInRange<int>(0, framework::kMaxFixedWidth + 4);
        const int precision = in.ConsumeIntegralInRange<int>(0, framework::kMaxFixedPrecision + 2);
        std::memset(buffer, '#', sizeof buffer);
        const char* end = framework::AppendFixed(out, value, width, precision);
        FUZZ_CHECK(end >= out && static_cast<std::size_t>(end - out) <= framework::kMaxFixedChars,
                   "AppendFixed wrote %td characters", end - out);
        FUZZ_CHECK(std::all_of(out + framework::kMaxFixedChars, buffer + sizeof buffer,
                               [](char c) { return c == '#'; }),
                   "AppendFixed wrote past its %zu characters", framework::kMaxFixedChars);
        const int w = std::min(width, framework::kMaxFixedWidth);
        const int p = std::min(precision, framework::kMaxFixedPrecision);
        Compare(std::string(begin, end), CFormat("%*.*f", w, p, value), "AppendFixed", value, width,
                precision);
    } else {
        const auto value = in.ConsumeIntegral<int64_t>();
        const int width = in.ConsumeIntegralInRange<int>(0, 20);
        const int digits = in.ConsumeIntegralInRange<int>(1, 20);
        std::memset(buffer, '#', sizeof buffer);
        const char* end = framework::AppendInteger(out, value, width, digits);
        FUZZ_CHECK(end >= out && static_cast<std::size_t>(end - out) <= framework::kMaxIntegerChars,
                   "AppendInteger wrote %td characters", end - out);
        const std::string want = CFormat("%*.*lld", width, digits, static_cast<long long>(value));
        FUZZ_CHECK(std::string(begin, end) == want,
                   "AppendInteger(%lld, width %d, digits %d): \"%s\", printf gives \"%s\"",
                   static_cast<long long>(value), width, digits, std::string(begin, end).c_str(),
                   want.c_str());
    }
    return 0;
}
