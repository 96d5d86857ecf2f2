#pragma once
// Replacing a file's contents all at once: the bytes go to a new temporary file beside the
// target, which is renamed over the target only when every byte is written and the file is
// closed. A crash, a full disk or a failing write never leaves a partial file under the
// target's name, and a failure leaves no temporary file behind.

#include <cstddef>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace framework {

// The call that writes bytes to the temporary file (::write). Tests pass one that fails.
using WriteCall = ssize_t (*)(int fd, const void* data, std::size_t size);

struct ReplaceOptions {
    // Flush the data to the disk before the rename, so that even a power cut cannot leave an
    // empty file under the target's name. A log record per sweep turns it off: the flush can
    // cost more than a whole acquisition step on a slow disk.
    bool syncBeforeRename = true;
    WriteCall write = nullptr; // null: ::write
};

// Returns true when `path` now holds exactly `bytes`. On false the target is as it was (or
// still absent) and errno says why. A symbolic link is followed, so the file it names is
// replaced; a directory, device or pipe is refused rather than swapped for a plain file. A
// replaced file keeps its permission bits; a new one gets 0666 less the process's umask.
bool ReplaceFileContents(const std::string& path, std::string_view bytes,
                         const ReplaceOptions& options = {});

} // namespace framework
