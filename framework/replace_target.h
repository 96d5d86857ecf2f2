#pragma once
// Finding the file that a replacement writes: the one an open of the path for writing reaches.

#include <string>
#include <sys/stat.h>

namespace framework {

struct ReplaceTarget {
    std::string directory; // absolute, every link resolved, with a trailing '/'
    std::string name;      // the file's name in it
    bool exists = false;
    struct stat info {}; // of the existing file
};

// A step of a replacement that went wrong: the errno and the reason in words.
struct StepFailure {
    int error = 0;
    std::string why;
};

bool Fail(StepFailure& failure, int error, std::string why);
// "<what> (<strerror of error>)"
std::string WithError(const std::string& what, int error);
// Fails with the current errno, in words after `what`.
bool FailWithErrno(StepFailure& failure, const std::string& what);

// An existing path is opened for writing (without truncating or creating it), so that the
// kernel applies every rule an open would: permission bits and ACLs, read-only mounts,
// immutable and append-only files, looping links and links it refuses to follow. Only a
// regular file is opened at all; a device or pipe is refused first. The directory and name are
// then those of the file that open reached. A missing path is created where an open with
// O_CREAT would create it: at the end of a dangling link, when the kernel may follow it.
// False with the reason when the path may not be replaced.
bool FindReplaceTarget(const std::string& path, ReplaceTarget& target, StepFailure& failure);

} // namespace framework
