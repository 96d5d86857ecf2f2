#include "config/regular_file.h"

#include "framework/unique_fd.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace config {

RegularFileRead ReadRegularFile(const std::string& path, std::size_t limit) {
    RegularFileRead result;
    // A NUL would make the system open a different, shorter path.
    if (path.empty() || path.find('\0') != std::string::npos) {
        result.why = "the name is not a file name";
        return result;
    }
    // Non-blocking, so that opening a pipe returns at once instead of waiting for a writer;
    // reads of a regular file never wait whatever the flag says.
    const framework::UniqueFd fd(
        ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd) {
        result.why = std::strerror(errno);
        return result;
    }
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        result.why = "it is not a regular file";
        return result;
    }
    std::string text;
    char buffer[4096];
    while (text.size() <= limit) {
        const std::size_t wanted = std::min(sizeof buffer, limit + 1 - text.size());
        const ssize_t n = ::read(fd.get(), buffer, wanted);
        if (n == 0) {
            result.ok = true;
            result.text = std::move(text);
            return result;
        }
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            result.why = std::strerror(errno); // a failing disk
            return result;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    result.why = "it is longer than " + std::to_string(limit) + " bytes";
    return result;
}

} // namespace config
