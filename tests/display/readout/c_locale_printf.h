#pragma once
// printf in the C locale, the reference the locale-independent texts must match byte for
// byte. uselocale keeps the switch to this thread.

#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <locale.h>
#include <string>

namespace readouttest {

[[gnu::format(printf, 1, 2)]] inline std::string CPrintf(const char* format, ...) {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
    const locale_t previous = uselocale(c);
    char text[512];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    uselocale(previous);
    return n < 0 ? std::string() : std::string(text, static_cast<std::size_t>(n));
}

} // namespace readouttest
