/*
 * Gives a fuzz process its own scratch folder, whole-file reads and writes that abort on failure,
 * and the locale switches for the run and for failure messages. The first call of ScratchFolder
 * clears what ended processes left behind, makes the folder and registers its removal at exit;
 * later calls return the same path.
 */
#include "check.h"

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <locale.h>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace fuzz {

namespace {

// Works one level deep: unlink leaves subfolders alone, and rmdir then fails because the folder is
// not empty. Failures are ignored.
void RemoveFolder(const std::string& folder) {
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") {
                unlink((folder + "/" + name).c_str());
            }
        }
        closedir(dir);
    }
    rmdir(folder.c_str());
}

constexpr const char* kScratchPrefix = "quivex-fuzz-";

// A process that crashed (every finding ends one) could not remove its folder: the next one
// removes the folders of processes that are gone, named "quivex-fuzz-<pid>-XXXXXX".
void RemoveFoldersOfEndedProcesses(const std::string& parent) {
    DIR* dir = opendir(parent.c_str());
    if (dir == nullptr) {
        return;
    }
    std::vector<std::string> ended;
    const std::size_t prefix = std::strlen(kScratchPrefix);
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        char* end = nullptr;
        // For "quivex-fuzz-1234-abCDef" this gives 1234 with `end` at the '-'. Any other prefix
        // gives 0, which must not reach kill, where 0 means the caller's process group.
        const long pid = name.compare(0, prefix, kScratchPrefix) == 0
                             ? std::strtol(name.c_str() + prefix, &end, 10)
                             : 0;
        // Signal 0 only tests for the process. ESRCH alone means it is gone; EPERM means it lives
        // under another user, so its folder stays.
        if (pid > 0 && end != nullptr && *end == '-' && kill(static_cast<pid_t>(pid), 0) != 0 &&
            errno == ESRCH) {
            ended.push_back(parent + "/" + name);
        }
    }
    closedir(dir);
    // Removal waits until the scan is closed, so readdir never walks a directory that is changing.
    for (const std::string& folder : ended) {
        RemoveFolder(folder);
    }
}

} // namespace

const std::string& ScratchFolder() {
    static const std::string folder = [] {
        // In memory where there is a tmpfs: saving a configuration flushes it to the disk.
        const char* tmp = std::getenv("TMPDIR");
        const bool shm = access("/dev/shm", W_OK | X_OK) == 0;
        const std::string parent = tmp != nullptr && *tmp != '\0' ? tmp : shm ? "/dev/shm" : "/tmp";
        RemoveFoldersOfEndedProcesses(parent);
        std::string pattern = parent + "/" + kScratchPrefix + std::to_string(getpid()) + "-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) {
            std::fprintf(stderr, "cannot make a scratch folder from %s\n", pattern.c_str());
            std::abort();
        }
        // The exit handler captures nothing, so it needs a static. `folder` would not do: its
        // construction ends after the handler is registered, so it is destroyed before the handler
        // runs.
        static std::string made;
        made = pattern;
        std::atexit([] { RemoveFolder(made); });
        return pattern;
    }();
    return folder;
}

void WriteFileOrDie(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // Checked after close, because buffered bytes may fail only when they are flushed.
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::abort();
    }
}

std::string ReadFileOrDie(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        std::abort();
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void MessagesInCLocale() {
    if (const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr))) {
        uselocale(c); // for this thread, which the failure ends
    }
}

std::string UseProgramLocale() {
    if (const char* wanted = std::getenv("QUIVEX_FUZZ_LOCALE")) {
        if (std::setlocale(LC_ALL, wanted) == nullptr) {
            std::fprintf(stderr, "QUIVEX_FUZZ_LOCALE: no locale %s is installed\n", wanted);
            std::abort();
        }
    } else if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
        std::fprintf(stderr, "no de_DE.UTF-8 locale: the run stays in the C locale\n");
    }
    // A null name only asks for the locale; the string copies the answer, which a later setlocale
    // may overwrite.
    return std::setlocale(LC_ALL, nullptr);
}

} // namespace fuzz
