#pragma once
// The names of successive log files: log00000.000, log00000.001, ... log00000.999,
// log00001.000, ... The number in the extension counts up; when it passes 999 the digits at the
// end of the base name count up instead.

#include <cstdint>
#include <string>

namespace logging {

// Whether `name` names a file: its part after the last '/' is neither empty nor "." or "..".
// "data/" would otherwise number hidden files ".000", ".001", ... in data.
bool NamesALogFile(const std::string& name);

// Makes the next name from `name` in place, `step` added to the extension's number (0 reuses
// a numbered name as it is). A name without an extension continues after the highest numbered
// file of that base name in its directory. Returns false, leaving `name` unchanged, when the
// numbering is exhausted or the name names no file.
bool NextLogFileName(std::string& name, int16_t step);

// Whether `name`'s extension ends in a digit: the names that count on from it are numbered
// files. A name such as data.txt is used again as it is.
bool IsNumberedLogName(const std::string& name);

// `name` without its extension: "out/log00001.003" gives "out/log00001". The next name made
// from it continues after the highest numbered file of that base name.
std::string WithoutLogExtension(const std::string& name);

// The largest leading number of the extensions of the files named `name`.<extension> in the
// name's directory (an extension without leading digits counts as 0); -1 when there is none.
int32_t HighestLogExtension(const std::string& name);

} // namespace logging
