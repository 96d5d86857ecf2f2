#pragma once
// The "C" locale for number texts. The program runs in the user's locale (the window toolkit
// sets it at start), where printf and strtod would write and read a decimal comma; log files
// always hold decimal points.

#include <cstddef>
#include <locale.h>

namespace logging {

// Made once for the process.
locale_t CLocale();

// snprintf in the "C" locale, on this thread only.
int CLocaleSnprintf(char* out, std::size_t size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

} // namespace logging
