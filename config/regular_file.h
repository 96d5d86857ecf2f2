#pragma once
// Reading a configuration file, which must be a regular file. Opening never waits: a named
// pipe nobody writes to would block an ordinary open for ever, and one fed without end would
// never finish, so anything other than a regular file (a pipe, socket, device or folder) is
// refused at once, like a file that does not exist.

#include <array>
#include <streambuf>
#include <string>

namespace config {

class RegularFileBuffer : public std::streambuf {
public:
    RegularFileBuffer() = default;
    ~RegularFileBuffer() override;
    RegularFileBuffer(const RegularFileBuffer&) = delete;
    RegularFileBuffer& operator=(const RegularFileBuffer&) = delete;

    // False when `path` cannot be opened for reading or is not a regular file.
    bool Open(const std::string& path);

protected:
    int_type underflow() override;

private:
    int fd_ = -1;
    std::array<char, 4096> buffer_{};
};

} // namespace config
