#pragma once
// Replacing a file's contents all at once: the bytes go to a new file in the target's
// directory, which takes the target's place by a rename only when every byte is written. A
// crash, a full disk or a failing write never leaves a partial file under the target's name.
//
// The target is reached as an open for writing would reach it: the kernel follows the links
// and applies its rules (permissions, read-only and immutable files, links it refuses to
// follow), and a file that such an open would refuse is not replaced. The new file gets the old
// one's owner, group and mode where the process may set them. Hard links to the old file keep
// the old contents: an atomic replacement cannot keep them.
//
// The new file is unnamed while it is written and flushed (O_TMPFILE), where the file system
// allows; it is named only for the moment of the rename, with a name of the pattern
// ".<target>.quivex-tmp-<pid>-<16 hex digits>", and stays locked (flock) while its writer lives.
// Where the file system has no unnamed files the named file is written instead. A crash can
// leave such a named file; the next save in that directory removes those whose writer is gone.

#include "framework/file_calls.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace framework {

// The call that writes bytes to the new file (::write). Tests pass one that fails.
using WriteCall = ssize_t (*)(int fd, const void* data, std::size_t size);

// Why a replacement failed, or what it could not keep although it succeeded.
struct ReplaceReport {
    enum class Kind { kFailure, kNote };
    Kind kind = Kind::kFailure;
    std::string path; // as the caller named the target
    std::string why;  // for example "its directory /data may not be written (Permission denied)"

    // One line that names the file and says why: "cannot write <path>: <why>" for a failure,
    // "<path> was written, but <why>" for a note.
    std::string Line() const;
};

struct ReplaceOptions {
    // Flush the data to the disk before the rename (and the directory after it), so that even a
    // power cut cannot leave an empty file under the target's name. A log record per sweep
    // turns it off: the flush can cost more than a whole acquisition step on a slow disk.
    bool syncBeforeRename = true;
    WriteCall write = nullptr; // null: ::write
    // Receives the one report of a failure, and a note when a replaced file's owner, group or
    // mode could not be kept. Null: the report's line goes to stderr (WriteDiagnostic).
    std::function<void(const ReplaceReport&)> report{};
    // Tests only: called when the new file is complete, just before it takes the target's
    // place; when it replaces a file, it is named by then.
    void (*beforeRename)() = nullptr;
    // The new file is unnamed while it is written where the file system allows. False: always
    // a named one, as on file systems without unnamed files (for tests of that path).
    bool unnamedTemporary = true;
    // False: the path is only ever created. Anything that has its name (a file, a folder, a
    // link, even one that leads nowhere), or takes it while the bytes are written, is left
    // alone, and the call fails with EEXIST; the name is taken in one step, so no other writer
    // can come in between.
    bool replaceExisting = true;
    // Tests only: the calls that flush the new file and name it. Null: the system's.
    const FileCalls* calls = nullptr;
};

// Returns true when `path` now holds exactly `bytes`. On false the target is as it was (or
// still absent), errno says why and the report says it in words. A symbolic link is followed,
// so the file it names is replaced, or created when it does not exist yet; a directory, device
// or pipe is refused rather than swapped for a plain file. A replaced file keeps its owner,
// group and permission bits where the process may set them (a note says what changed); a new
// one gets 0666 less the process's umask. Where no file can be made in the target's directory
// (a directory the user may not write), the old file stays and the call fails.
bool ReplaceFileContents(const std::string& path, std::string_view bytes,
                         const ReplaceOptions& options = {});

} // namespace framework
