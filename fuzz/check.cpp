#include "check.h"

#include <clocale>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <locale.h>
#include <sstream>
#include <unistd.h>

namespace fuzz {

namespace {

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

} // namespace

const std::string& ScratchFolder() {
    static const std::string folder = [] {
        // In memory where there is a tmpfs: saving a configuration flushes it to the disk.
        const char* tmp = std::getenv("TMPDIR");
        const bool shm = access("/dev/shm", W_OK | X_OK) == 0;
        std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp
                                          : shm                          ? "/dev/shm"
                                                                         : "/tmp") +
                              "/quivex-fuzz-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) {
            std::fprintf(stderr, "cannot make a scratch folder from %s\n", pattern.c_str());
            std::abort();
        }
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
    return std::setlocale(LC_ALL, nullptr);
}

} // namespace fuzz
