#pragma once
// The new file of a replacement, in the target's directory: unnamed while it is written
// (O_TMPFILE) where the file system allows, so that a crash leaves nothing behind, and named
// ".<target>.quivex-tmp-<pid>-<16 hex digits>" only for the rename. It is locked (flock) from
// its creation until it is gone or renamed, so that a later save can tell a file being written
// from one whose writer died.

#include "framework/file_calls.h"

#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace framework {

// A fresh temporary name for a target named `targetName`; at most 200 bytes, whatever the
// target's name.
std::string TemporaryNameFor(const std::string& targetName);
// The writer's process id when `name` follows the temporary names' pattern.
std::optional<pid_t> TemporaryNameWriter(std::string_view name);

class TemporaryFile {
public:
    // `directory`: a descriptor of the target's directory, kept open by the caller; `calls`
    // name and move the file.
    explicit TemporaryFile(int directory, const FileCalls& calls = SystemFileCalls())
        : directory_(directory), calls_(calls) {}
    // Closes the file; a temporary name it still holds is removed.
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // Creates the file with permission bits `mode` (less the umask): unnamed when `unnamed` is
    // set and the file system has unnamed files, else under a temporary name. False with errno.
    bool Create(const std::string& targetName, mode_t mode, bool unnamed);
    int fd() const { return fd_; }
    bool named() const { return !name_.empty(); }

    // Closes the descriptor that was written to: some file systems report a write that did not
    // reach the disk only here. The lock stays on a second descriptor.
    bool FinishWriting();
    // Gives an unnamed file a temporary name (a named one has one already). False with errno;
    // ENOENT or EPERM when this system cannot name an unnamed file at all.
    bool Name();
    // Puts the file in the place of `targetName`: renamed over the file there when `replace`
    // is set, otherwise only while no file of that name exists (EEXIST). False with errno.
    bool MoveTo(const std::string& targetName, bool replace);

private:
    bool LinkTo(const char* name);

    int directory_;
    const FileCalls& calls_;
    int fd_ = -1;
    int lock_ = -1;
    std::string targetName_;
    std::string name_; // empty while unnamed, and once renamed
};

} // namespace framework
