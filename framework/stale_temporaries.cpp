#include "framework/stale_temporaries.h"

#include "framework/temporary_file.h"
#include "framework/unique_fd.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace framework {

namespace {

constexpr time_t kStaleAfterSeconds = 60;
constexpr std::size_t kRememberedDirectories = 16;

// The directories this process saved in last, each as it was right after that save.
struct SeenDirectory {
    dev_t device;
    ino_t inode;
    timespec modified;
};

std::mutex seenMutex;
std::vector<SeenDirectory> seen; // most recent first

bool SameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool UnchangedSinceOwnSave(const struct stat& info) {
    const std::lock_guard<std::mutex> lock(seenMutex);
    return std::any_of(seen.begin(), seen.end(), [&](const SeenDirectory& d) {
        return d.device == info.st_dev && d.inode == info.st_ino &&
               SameTime(d.modified, info.st_mtim);
    });
}

bool ProcessAlive(pid_t pid) {
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

bool Old(const struct stat& info) {
    return ::time(nullptr) - info.st_mtim.tv_sec > kStaleAfterSeconds;
}

void RemoveIfStale(int directory, const std::string& name, pid_t writer) {
    const UniqueFd fd(::openat(directory, name.c_str(),
                               O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    bool stale = false;
    if (!fd) {
        struct stat info {};
        // A link (ELOOP) or a vanished name is none of ours to remove.
        stale = errno == EACCES &&
                ::fstatat(directory, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISREG(info.st_mode) && !ProcessAlive(writer);
    } else {
        struct stat info {};
        if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
            return;
        }
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0) {
            stale = !ProcessAlive(writer) || Old(info);
        } else {
            // Held: its writer is at work. No locks here at all: only the pid can tell.
            stale = errno != EWOULDBLOCK && !ProcessAlive(writer);
        }
    }
    if (stale) {
        ::unlinkat(directory, name.c_str(), 0); // while the lock is held
    }
}

} // namespace

void RemoveStaleTemporaries(int directory) {
    struct stat info {};
    if (::fstat(directory, &info) != 0 || UnchangedSinceOwnSave(info)) {
        return;
    }
    const int listing = ::openat(directory, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0) {
        return; // a directory that may be written but not read: nothing to be done
    }
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::fdopendir(listing), ::closedir);
    if (!dir) {
        ::close(listing);
        return;
    }
    std::vector<std::pair<std::string, pid_t>> found;
    while (const dirent* entry = ::readdir(dir.get())) {
        if (const std::optional<pid_t> writer = TemporaryNameWriter(entry->d_name)) {
            found.emplace_back(entry->d_name, *writer);
        }
    }
    for (const auto& [name, writer] : found) {
        RemoveIfStale(directory, name, writer);
    }
}

void RememberOwnChange(int directory) {
    struct stat info {};
    if (::fstat(directory, &info) != 0) {
        return;
    }
    const std::lock_guard<std::mutex> lock(seenMutex);
    std::erase_if(seen, [&](const SeenDirectory& d) {
        return d.device == info.st_dev && d.inode == info.st_ino;
    });
    seen.insert(seen.begin(), SeenDirectory{info.st_dev, info.st_ino, info.st_mtim});
    if (seen.size() > kRememberedDirectories) {
        seen.pop_back();
    }
}

} // namespace framework
