#pragma once
// The calls through which a replacement flushes its new file and gives it a name. The order of
// these calls is what makes a replacement survive a power cut, and no file's contents show it:
// tests pass a table that records them (or makes one fail) and then calls the real one.

#include <cstdio>
#include <unistd.h>

namespace framework {

struct FileCalls {
    int (*fdatasync)(int fd) = ::fdatasync;
    int (*fsync)(int fd) = ::fsync;
    int (*linkat)(int fromDirectory, const char* from, int toDirectory, const char* to,
                  int flags) = ::linkat;
    int (*renameat2)(int fromDirectory, const char* from, int toDirectory, const char* to,
                     unsigned flags) = ::renameat2;
};

// The system's own calls.
inline const FileCalls& SystemFileCalls() {
    static const FileCalls calls;
    return calls;
}

} // namespace framework
