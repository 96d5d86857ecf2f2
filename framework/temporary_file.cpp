#include "framework/temporary_file.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <unistd.h>

namespace framework {

namespace {

constexpr std::string_view kMarker = ".quivex-tmp-";
constexpr std::size_t kRandomDigits = 16;
constexpr std::size_t kMaxPidDigits = 10;
// Enough of the target's name to recognise the file, short enough that the whole name stays
// within the file systems' 255-byte limit.
constexpr std::size_t kNameCopy = 160;
constexpr int kNameAttempts = 64;

uint64_t NextRandom() {
    static const uint64_t seed = (uint64_t{std::random_device{}()} << 32) ^ std::random_device{}();
    static std::atomic<uint64_t> counter{0};
    // splitmix64: distinct values for distinct counts.
    uint64_t z = seed + 0x9e3779b97f4a7c15ULL * (counter.fetch_add(1) + 1);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

bool IsHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

} // namespace

std::string TemporaryNameFor(const std::string& targetName) {
    char suffix[48];
    std::snprintf(suffix, sizeof suffix, "%ld-%016llx", static_cast<long>(::getpid()),
                  static_cast<unsigned long long>(NextRandom()));
    // The leading dot keeps it out of listings and out of the log names' extension search.
    // Built by appends: GCC 12 warns falsely about "." + std::string at -O3.
    std::string name(".");
    name.append(targetName, 0, kNameCopy).append(kMarker).append(suffix);
    return name;
}

std::optional<pid_t> TemporaryNameWriter(std::string_view name) {
    if (name.size() < 2 + kMarker.size() + 2 + kRandomDigits || name.front() != '.') {
        return std::nullopt;
    }
    const std::size_t dash = name.size() - kRandomDigits - 1;
    if (name[dash] != '-') {
        return std::nullopt;
    }
    for (std::size_t i = dash + 1; i < name.size(); ++i) {
        if (!IsHex(name[i])) {
            return std::nullopt;
        }
    }
    const std::size_t marker = name.rfind(kMarker, dash);
    if (marker == std::string_view::npos || marker == 0) {
        return std::nullopt;
    }
    const std::string_view digits =
        name.substr(marker + kMarker.size(), dash - marker - kMarker.size());
    if (digits.empty() || digits.size() > kMaxPidDigits) {
        return std::nullopt;
    }
    long long pid = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        pid = pid * 10 + (c - '0');
    }
    if (pid <= 0 || pid > INT32_MAX) {
        return std::nullopt;
    }
    return static_cast<pid_t>(pid);
}

TemporaryFile::~TemporaryFile() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
    if (!name_.empty()) {
        ::unlinkat(directory_, name_.c_str(), 0);
    }
    if (lock_ >= 0) {
        ::close(lock_); // last, so that the lock outlives the name
    }
}

bool TemporaryFile::Create(const std::string& targetName, mode_t mode, bool unnamed) {
    targetName_ = targetName;
    if (unnamed) {
        fd_ = ::openat(directory_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
        // These say only that the file system (or an old kernel) has no unnamed files.
        if (fd_ < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
            return false;
        }
    }
    for (int attempt = 0; fd_ < 0 && attempt < kNameAttempts; ++attempt) {
        std::string name = TemporaryNameFor(targetName);
        fd_ = ::openat(directory_, name.c_str(),
                       O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd_ >= 0) {
            name_ = std::move(name);
        } else if (errno != EEXIST) {
            return false;
        }
    }
    if (fd_ < 0) {
        return false;
    }
    lock_ = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    if (lock_ < 0) {
        return false;
    }
    // Without locks (some network file systems) the stale-file check falls back on the pid.
    ::flock(lock_, LOCK_EX | LOCK_NB);
    return true;
}

bool TemporaryFile::FinishWriting() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
}

bool TemporaryFile::LinkTo(const char* name) {
    if (calls_.linkat(lock_, "", directory_, name, AT_EMPTY_PATH) == 0) {
        return true;
    }
    // AT_EMPTY_PATH wants a capability; the descriptor's entry in /proc does not.
    if (errno != ENOENT && errno != EPERM && errno != EINVAL) {
        return false;
    }
    char proc[48];
    std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", lock_);
    return calls_.linkat(AT_FDCWD, proc, directory_, name, AT_SYMLINK_FOLLOW) == 0;
}

bool TemporaryFile::Name() {
    for (int attempt = 0; name_.empty() && attempt < kNameAttempts; ++attempt) {
        std::string name = TemporaryNameFor(targetName_);
        if (LinkTo(name.c_str())) {
            name_ = std::move(name);
        } else if (errno != EEXIST) {
            return false;
        }
    }
    if (name_.empty()) {
        errno = EEXIST;
        return false;
    }
    return true;
}

bool TemporaryFile::MoveTo(const std::string& targetName, bool replace) {
    if (name_.empty()) {
        if (replace && !Name()) {
            return false;
        }
        if (!replace) {
            return LinkTo(targetName.c_str()); // fails with EEXIST if the name appeared
        }
    }
    const unsigned flags = replace ? 0 : RENAME_NOREPLACE;
    int result = calls_.renameat2(directory_, name_.c_str(), directory_, targetName.c_str(), flags);
    if (result != 0 && errno == EINVAL && flags != 0) {
        // A file system without RENAME_NOREPLACE: a hard link fails as well if the name exists.
        result = calls_.linkat(directory_, name_.c_str(), directory_, targetName.c_str(), 0);
        if (result == 0) {
            ::unlinkat(directory_, name_.c_str(), 0);
        }
    }
    if (result != 0) {
        return false;
    }
    name_.clear();
    return true;
}

} // namespace framework
