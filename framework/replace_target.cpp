/*
 * Resolves a path to the directory and name through which a replacement reaches the same file as a
 * plain open. FindReplaceTarget makes one stat: a path that resolves goes to FindExisting, which
 * probes it with a real open and then resolves its links, while ENOENT goes to FindMissing, which
 * walks dangling links by hand. Every refusal ends in Fail, which records the reason and returns
 * false. The target may be partly filled by then, so it counts only after true.
 */
#include "framework/replace_target.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <unistd.h>
#include <vector>

namespace framework {

namespace {

constexpr int kMaxLinkHops = 40; // the kernel's own limit

// Inode numbers repeat across file systems, so the device has to match too.
bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Splits after the last '/': the directory part keeps its slash and is empty for none.
void SplitPath(const std::string& path, std::string& directory, std::string& name) {
    const std::size_t slash = path.rfind('/');
    // "/a/b" gives "/a/" and "b", "b" gives "" and "b", and "/a/" leaves the name empty.
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    directory = path.substr(0, nameStart);
    name = path.substr(nameStart);
}

std::optional<std::string> RealPath(const std::string& path) {
    // With a null buffer realpath allocates the result, which free must release.
    const std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr),
                                                           &std::free);
    if (!real) {
        return std::nullopt;
    }
    return std::string(real.get());
}

std::optional<std::string> ReadLink(const std::string& path) {
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t n = ::readlink(path.c_str(), buffer.data(), buffer.size());
        if (n < 0) {
            return std::nullopt;
        }
        // readlink cuts a long target silently, so a completely filled buffer may hold only part
        // of it: 256 bytes read into 256 are read again into 512.
        if (static_cast<std::size_t>(n) < buffer.size()) {
            return std::string(buffer.data(), static_cast<std::size_t>(n));
        }
        buffer.resize(buffer.size() * 2);
    }
}

bool FindExisting(const std::string& path, const struct stat& seen, ReplaceTarget& target,
                  StepFailure& failure) {
    if (S_ISDIR(seen.st_mode)) {
        return Fail(failure, EISDIR, "it is a directory");
    }
    if (!S_ISREG(seen.st_mode)) {
        return Fail(failure, EINVAL, "it is not a regular file");
    }
    // Neither truncated nor created: the open only lets the kernel decide.
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    // O_NONBLOCK keeps the open from waiting for a reader if a pipe took the path's place after
    // the stat.
    if (fd < 0) {
        return FailWithErrno(failure, "it may not be opened for writing");
    }
    struct stat opened {};
    // The type checks above were made on `seen`; they hold for the opened file only if both are
    // the same inode.
    const bool same = ::fstat(fd, &opened) == 0 && SameFile(opened, seen);
    ::close(fd);
    if (!same) {
        return Fail(failure, EAGAIN, "it changed while it was being opened");
    }
    // The rename must reach the very file that the open reached, wherever its links lead.
    const std::optional<std::string> real = RealPath(path);
    if (!real) {
        return FailWithErrno(failure, "its path cannot be resolved");
    }
    struct stat resolved {};
    // realpath looked the name up afresh, so its result is compared with the opened file once
    // more.
    if (::stat(real->c_str(), &resolved) != 0 || !SameFile(resolved, opened)) {
        return Fail(failure, EAGAIN, "it changed while it was being opened");
    }
    SplitPath(*real, target.directory, target.name);
    target.exists = true;
    target.info = opened;
    return true;
}

// The path does not reach a file; stat has already checked that every link on the way may be
// followed. Follows a dangling link to the name it gives, as O_CREAT would.
bool FindMissing(const std::string& path, ReplaceTarget& target, StepFailure& failure) {
    std::string end = path;
    for (int hop = 0;; ++hop) {
        struct stat info {};
        // lstat reports a dangling link itself, where stat saw only ENOENT. ENOENT here ends the
        // walk: the name is free, or its directory is missing, which RealPath finds below.
        if (::lstat(end.c_str(), &info) != 0) {
            if (errno == ENOENT) {
                break;
            }
            return FailWithErrno(failure, "it cannot be reached");
        }
        if (!S_ISLNK(info.st_mode)) {
            return Fail(failure, EAGAIN, "it changed while it was being opened");
        }
        // Tested only once another link is found, so 40 links are followed and the 41st fails.
        if (hop == kMaxLinkHops) {
            return Fail(failure, ELOOP, WithError("it cannot be reached", ELOOP));
        }
        const std::optional<std::string> link = ReadLink(end);
        if (!link) {
            return FailWithErrno(failure, "its link cannot be read");
        }
        if (link->empty()) {
            return Fail(failure, ENOENT, WithError("its link cannot be read", ENOENT));
        }
        std::string directory;
        std::string name;
        SplitPath(end, directory, name);
        // A relative link counts from the directory holding it: "/a/l" pointing to "b/c" leads to
        // "/a/b/c".
        end = link->front() == '/' ? *link : directory + *link;
    }
    std::string directory;
    SplitPath(end, directory, target.name);
    if (target.name.empty() || target.name == "." || target.name == "..") {
        return Fail(failure, EISDIR, "it names a directory");
    }
    const std::optional<std::string> real = RealPath(directory.empty() ? "." : directory);
    if (!real) {
        // Saved first, because building the message may change errno.
        const int error = errno;
        return Fail(failure, error,
                    WithError("its directory " + (directory.empty() ? "." : directory) +
                                  " cannot be reached",
                              error));
    }
    target.directory = *real;
    // Only the root comes back from realpath with a slash, and it must not become "//".
    if (target.directory.back() != '/') {
        target.directory += '/';
    }
    target.exists = false;
    return true;
}

} // namespace

bool Fail(StepFailure& failure, int error, std::string why) {
    failure.error = error;
    failure.why = std::move(why);
    return false;
}

std::string WithError(const std::string& what, int error) {
    return what + " (" + std::strerror(error) + ")";
}

bool FailWithErrno(StepFailure& failure, const std::string& what) {
    const int error = errno;
    return Fail(failure, error, WithError(what, error));
}

bool FindReplaceTarget(const std::string& path, ReplaceTarget& target, StepFailure& failure) {
    if (path.empty()) {
        return Fail(failure, ENOENT, "no file is named");
    }
    struct stat seen {};
    // stat follows links, so ENOENT covers both an absent name and a dangling link.
    if (::stat(path.c_str(), &seen) == 0) {
        return FindExisting(path, seen, target, failure);
    }
    if (errno != ENOENT) {
        return FailWithErrno(failure, "it cannot be reached");
    }
    return FindMissing(path, target, failure);
}

} // namespace framework
