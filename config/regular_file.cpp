#include "config/regular_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace config {

RegularFileBuffer::~RegularFileBuffer() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

bool RegularFileBuffer::Open(const std::string& path) {
    // A NUL would make the system open a different, shorter path.
    if (fd_ >= 0 || path.empty() || path.find('\0') != std::string::npos) {
        return false;
    }
    // Non-blocking, so that opening a pipe returns at once instead of waiting for a writer;
    // reads of a regular file never wait whatever the flag says.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    setg(buffer_.data(), buffer_.data(), buffer_.data());
    return true;
}

RegularFileBuffer::int_type RegularFileBuffer::underflow() {
    if (gptr() < egptr()) {
        return traits_type::to_int_type(*gptr());
    }
    if (fd_ < 0) {
        return traits_type::eof();
    }
    for (;;) {
        const ssize_t n = ::read(fd_, buffer_.data(), buffer_.size());
        if (n > 0) {
            setg(buffer_.data(), buffer_.data(), buffer_.data() + n);
            return traits_type::to_int_type(*gptr());
        }
        // The end, or a read error (a failing disk): either way the values end here.
        if (n == 0 || errno != EINTR) {
            return traits_type::eof();
        }
    }
}

} // namespace config
