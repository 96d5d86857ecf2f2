#pragma once
// Removing the temporary files that crashed saves left in a directory (temporary_file.h).
//
// A temporary file is stale when no process holds its lock and either the process named in it
// is gone or it is older than a minute (a process id can be reused; the minute covers the
// instant between a named file's creation and its lock). A file that cannot be opened to test
// its lock is stale when its process is gone.
//
// Reading a large directory costs far more than writing a log record, so a directory is read
// again only when someone else changed it since this process's last save in it: the first
// save in a directory reads it, and so does every save after another process wrote there.

namespace framework {

// `directory`: a descriptor of the directory (O_PATH is enough).
void RemoveStaleTemporaries(int directory);
// Called after this process's own save in `directory` changed it.
void RememberOwnChange(int directory);

} // namespace framework
