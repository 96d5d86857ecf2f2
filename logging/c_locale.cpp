/*
 * Formats text under one shared "C" locale, which the calling thread holds only while vsnprintf
 * runs.
 */
#include "logging/c_locale.h"

#include <cstdarg>
#include <cstdio>

namespace logging {

locale_t CLocale() {
    // glibc hands out its built-in "C" locale here.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

int CLocaleSnprintf(char* out, std::size_t size, const char* format, ...) {
    const locale_t c = CLocale();
    const locale_t previous = c != static_cast<locale_t>(nullptr) ? uselocale(c) : nullptr;
    va_list arguments;
    va_start(arguments, format);
    const int n = std::vsnprintf(out, size, format, arguments);
    va_end(arguments);
    // Null means no switch took place; otherwise the thread must get its former locale back, or
    // its later output would stay in "C".
    if (previous != static_cast<locale_t>(nullptr)) {
        uselocale(previous);
    }
    return n;
}

} // namespace logging
