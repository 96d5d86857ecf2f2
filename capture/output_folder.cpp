#include "capture/output_folder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace capture {

std::optional<std::string> OutputFolderProblem(const std::string& folder) {
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0) {
        return errno == ENOENT ? std::string("it does not exist")
                               : std::string(std::strerror(errno));
    }
    if (!S_ISDIR(status.st_mode)) {
        return std::string("it is not a folder");
    }
    // An unnamed file leaves nothing behind even if the process dies here.
    int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
        return std::nullopt;
    }
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
        return std::string(std::strerror(errno));
    }
    // A file system without unnamed files: a named one, removed at once.
    std::string probe = folder + "/.quivex-capture-probe-XXXXXX";
    fd = ::mkstemp(probe.data());
    if (fd < 0) {
        return std::string(std::strerror(errno));
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return std::nullopt;
}

} // namespace capture
