#include "framework/replace_file.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace framework {

namespace {

constexpr int kNameAttempts = 64;
// Enough of the target's name to recognise the temporary file, short enough that the whole
// temporary name stays within the file system's 255-byte limit whenever the target's does.
constexpr std::size_t kNameCopy = 160;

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

// A name in the target's directory that no other writer uses: a leading dot keeps it out of
// directory listings and out of the numbered-extension search of the log names.
std::string TemporaryName(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    static const unsigned seed = std::random_device{}();
    const std::size_t slash = path.rfind('/');
    const std::size_t fileStart = slash == std::string::npos ? 0 : slash + 1;
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, ".%ld.%08x.%u.tmp", static_cast<long>(getpid()), seed,
                  counter.fetch_add(1));
    return path.substr(0, fileStart) + "." + path.substr(fileStart, kNameCopy) + suffix;
}

bool WriteAll(int fd, std::string_view bytes, WriteCall write) {
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (n == 0) {
            errno = EIO; // no progress: give up rather than loop
            return false;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Removes the temporary file and keeps the errno of the failure that led here.
bool Abandon(const std::string& temporary, int fd) {
    const int error = errno;
    if (fd >= 0) {
        close(fd);
    }
    unlink(temporary.c_str());
    errno = error;
    return false;
}

} // namespace

bool ReplaceFileContents(const std::string& path, std::string_view bytes,
                         const ReplaceOptions& options) {
    if (path.empty()) {
        errno = ENOENT;
        return false;
    }
    const std::string target = ResolveLink(path);
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) {
        errno = S_ISDIR(old.st_mode) ? EISDIR : EINVAL;
        return false;
    }
    const WriteCall write = options.write != nullptr ? options.write : ::write;
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < kNameAttempts && fd < 0; ++attempt) {
        temporary = TemporaryName(target);
        fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            return false; // nothing was created
        }
    }
    if (fd < 0) {
        return false;
    }
    if (!WriteAll(fd, bytes, write) || (exists && fchmod(fd, old.st_mode & 07777) != 0) ||
        (options.syncBeforeRename && fdatasync(fd) != 0)) {
        return Abandon(temporary, fd);
    }
    // close() is where some file systems report a write that did not reach the disk.
    if (close(fd) != 0 || rename(temporary.c_str(), target.c_str()) != 0) {
        return Abandon(temporary, -1);
    }
    return true;
}

} // namespace framework
