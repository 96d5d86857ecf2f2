#pragma once
// Replacing a file's contents so that a failed write never destroys the previous file.

#include <string>
#include <string_view>

namespace config {

// Writes `contents` to a new file in the directory of `path` and renames it over `path`.
// Returns false, with `path` untouched and no new file left behind, when the directory is
// missing or not writable, the disk is full, or `path` names a directory or any other thing
// that is not a regular file. A symbolic link is followed, so the file it names is replaced.
// A replaced file keeps its permission bits; a new one gets the usual 0666 less the umask.
bool ReplaceFileContents(const std::string& path, std::string_view contents);

} // namespace config
