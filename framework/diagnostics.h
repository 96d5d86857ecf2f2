#pragma once
// One line on standard error for the person who started the program, about a failure that the
// program otherwise reports nowhere (a log record or a configuration that could not be saved).

#include <string_view>

namespace framework {

// Writes the program's name, ": " and `line`, then a line feed. Control characters in `line`
// (a file name may hold a line feed) are written as '?', so that it stays one line.
void WriteDiagnostic(std::string_view line);

} // namespace framework
