#include "framework/diagnostics.h"

#include <cerrno>
#include <cstdio>
#include <string>

namespace framework {

void WriteDiagnostic(std::string_view line) {
    std::string text = program_invocation_short_name;
    text += ": ";
    for (const char c : line) {
        const auto byte = static_cast<unsigned char>(c);
        text += byte < 0x20 || byte == 0x7f ? '?' : c;
    }
    text += '\n';
    // stderr is unbuffered: one call, so that lines of several writers do not interleave.
    std::fwrite(text.data(), 1, text.size(), stderr);
}

} // namespace framework
