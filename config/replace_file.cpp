#include "config/replace_file.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace config {

namespace {

// Keeps the temporary name within NAME_MAX however long the target's name is.
constexpr std::size_t kMaxBaseInTempName = 96;

std::string ResolveLink(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
        return path;
    }
    const std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr),
                                                           &std::free);
    // A dangling link: replacing it with the file is all that can be done.
    return real ? std::string(real.get()) : path;
}

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t written = ::write(fd, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Creates a fresh file beside `target`; the kernel applies the umask to 0666 as it would for
// the file itself. Returns -1 when none can be created.
int CreateTemporary(const std::string& target, std::string& tempPath) {
    static std::atomic<unsigned> counter{0};
    const std::size_t slash = target.rfind('/');
    const std::string directory = slash == std::string::npos ? "." : target.substr(0, slash + 1);
    const std::string base = (slash == std::string::npos ? target : target.substr(slash + 1))
                                 .substr(0, kMaxBaseInTempName);
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = directory + (slash == std::string::npos ? "/." : ".") + base + ".tmp" +
                   std::to_string(::getpid()) + "-" + std::to_string(counter++);
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

} // namespace

bool ReplaceFileContents(const std::string& path, std::string_view contents) {
    if (path.empty()) {
        return false;
    }
    const std::string target = ResolveLink(path);
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    // Renaming over a directory fails anyway; over a device or pipe it would swap the node
    // for a plain file, so those are refused too.
    if (exists && !S_ISREG(old.st_mode)) {
        return false;
    }
    std::string tempPath;
    const int fd = CreateTemporary(target, tempPath);
    if (fd < 0) {
        return false;
    }
    bool ok = WriteAll(fd, contents);
    if (ok && exists) {
        ok = ::fchmod(fd, old.st_mode & 0777) == 0;
    }
    ok = ok && ::fsync(fd) == 0; // the data is on disk before the name points at it
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(tempPath.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(tempPath.c_str());
    }
    return ok;
}

} // namespace config
