#pragma once
// Reading a file that must be a regular file of bounded size. Opening never waits: a named pipe
// nobody writes to would block an ordinary open for ever, and one fed without end would never
// finish, so anything other than a regular file (a pipe, socket, device or folder) is refused at
// once. Reading stops one byte past the limit, so neither a huge file nor one that another
// process keeps appending to holds the reader up.

#include <cstddef>
#include <string>

namespace config {

struct RegularFileRead {
    bool ok = false;
    std::string text; // when ok: the whole file
    std::string why;  // when not: "No such file or directory", "it is not a regular file", ...
};

// The bytes of `path` when it is a regular file of at most `limit` bytes.
RegularFileRead ReadRegularFile(const std::string& path, std::size_t limit);

} // namespace config
