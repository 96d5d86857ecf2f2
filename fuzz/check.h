#pragma once
// What the fuzz targets share: a failed property ends the run as a sanitizer finding does, with
// a message on stderr and abort(), so libFuzzer reports it as a crash and keeps the input.

#include <cstdio>
#include <cstdlib>
#include <string>

#define FUZZ_CHECK(condition, ...)                                                                 \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            fuzz::MessagesInCLocale();                                                             \
            std::fprintf(stderr, "\nproperty failed at %s:%d: %s\n", __FILE__, __LINE__,           \
                         #condition);                                                              \
            std::fprintf(stderr, __VA_ARGS__);                                                     \
            std::fputc('\n', stderr);                                                              \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)

namespace fuzz {

// Numbers in a failure's message read as in the C locale, whatever locale the run is in.
void MessagesInCLocale();

// A folder of its own for the files one fuzz process reads and writes, in /dev/shm (or
// $TMPDIR), removed at a normal exit; the folders of processes that crashed go at the next
// start.
const std::string& ScratchFolder();

// Writes `bytes` to `path`, replacing the file; aborts when that fails (no input's fault).
void WriteFileOrDie(const std::string& path, const std::string& bytes);
std::string ReadFileOrDie(const std::string& path);

// Switches the process to a locale with a decimal comma (de_DE.UTF-8 when it is installed),
// as the windowed program runs under a German user's settings; QUIVEX_FUZZ_LOCALE names another
// one instead ("C" keeps the C locale). Returns the locale in force.
std::string UseProgramLocale();

} // namespace fuzz
