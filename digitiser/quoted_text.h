#pragma once
// Text that comes from outside the program (an environment value, a path taken from one), as a
// message on stderr shows it: on one line of bounded length, whatever the text holds.

#include <cstddef>
#include <string>
#include <string_view>

namespace digitiser {

// Bytes of the text shown before it is cut.
inline constexpr std::size_t kQuotedTextLimit = 100;

// `text` in single quotes. A backslash and a quote are escaped with a backslash; newline, tab
// and carriage return as \n, \t, \r; every other byte outside printable ASCII as \xNN. A text
// longer than kQuotedTextLimit bytes shows its first kQuotedTextLimit bytes, then "..." and its
// length: 'abc...'... (102400 bytes).
std::string quotedText(std::string_view text);

} // namespace digitiser
