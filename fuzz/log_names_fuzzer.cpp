// The log file names, NextLogFileName and HighestLogExtension, in a scratch folder holding
// files the input names, against a direct model of the naming rules here:
// - the name is split into folder, base name and extension (from the last dot of the file
//   name); the base name's trailing digits, at most eight, are its number B with d digits, and
//   the count N = B x 1000 + e stays below 10^(d+3) - 1;
// - a numbered extension counts on by the step; past 999 it is .000 and the base number counts
//   on, and when it has no room left the numbering is exhausted and the name stays;
// - an extension that does not end in a digit keeps the name;
// - without an extension the name continues after the highest numbered file of its base name
//   in its folder (step 0 reuses it), the base number counting on while that is .999.
// A name whose file part is empty, "." or ".." names no file and has no next name. The search
// also leaves the working directory as it was.
//
// Input: the step, then the name and the files, each a run of characters from a small alphabet
// in which names often share a base (a byte picks "the name's base plus a dot" as the start of
// a file's name).

#include "check.h"
#include "logging/log_file_names.h"

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <fuzzer/FuzzedDataProvider.h>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::size_t kMaxDigits = 8;
constexpr int64_t kNumberCap = 1000000000; // leading numbers of extensions saturate here

std::string NameFrom(FuzzedDataProvider& in, std::size_t longest) {
    static constexpr char kAlphabet[] = "0123456789.9.0loga_-9 0";
    const std::string raw = in.ConsumeRandomLengthString(longest);
    std::string name;
    for (const char c : raw) {
        name += kAlphabet[static_cast<unsigned char>(c) % (sizeof kAlphabet - 1)];
    }
    return name;
}

// ---- the model ----

struct Parts {
    std::string folder; // with its final '/'
    std::string base;
    std::string extension; // with its dot, or empty
};

Parts Split(const std::string& name) {
    Parts p;
    const std::size_t slash = name.find_last_of('/');
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    p.folder = name.substr(0, start);
    const std::string file = name.substr(start);
    const std::size_t dot = file.find_last_of('.');
    p.base = dot == std::string::npos ? file : file.substr(0, dot);
    p.extension = dot == std::string::npos ? "" : file.substr(dot);
    return p;
}

bool Digit(char c) {
    return c >= '0' && c <= '9';
}

int64_t Leading(const std::string& text, std::size_t from) {
    int64_t v = 0;
    while (from < text.size() && Digit(text[from])) {
        v = std::min<int64_t>(v * 10 + (text[from++] - '0'), kNumberCap);
    }
    return v;
}

int64_t Highest(const std::vector<std::string>& files, const std::string& base) {
    int64_t highest = -1;
    for (const std::string& f : files) {
        if (f.size() > base.size() && f.compare(0, base.size(), base) == 0 &&
            f[base.size()] == '.') {
            highest = std::max(highest, Leading(f, base.size() + 1));
        }
    }
    return highest;
}

std::string Three(int64_t e) {
    std::string digits = std::to_string(e);
    return "." + std::string(digits.size() < 3 ? 3 - digits.size() : 0, '0') + digits;
}

// The next name, or nothing when the numbering is exhausted.
std::optional<std::string> ModelNext(const std::string& name, int step,
                                     const std::vector<std::string>& files) {
    const std::string file = name.substr(name.find_last_of('/') + 1);
    if (file.empty() || file == "." || file == "..") {
        return std::nullopt; // names no file: "data/" would number hidden files
    }
    Parts p = Split(name);
    std::size_t d = 0;
    while (d < p.base.size() && d < kMaxDigits && Digit(p.base[p.base.size() - 1 - d])) {
        ++d;
    }
    const int64_t b = d == 0 ? 0 : std::stoll(p.base.substr(p.base.size() - d));
    int64_t limit = 999;
    for (std::size_t i = 0; i < d; ++i) {
        limit = limit * 10 + 9;
    }
    int64_t n = b * 1000;
    const auto setBase = [&](int64_t number) {
        std::string digits = std::to_string(number);
        digits.insert(0, d - digits.size(), '0');
        p.base.replace(p.base.size() - d, d, digits);
    };
    if (!p.extension.empty()) {
        if (!Digit(p.extension.back())) {
            return name;
        }
        int64_t e = Leading(p.extension, 1) + step;
        n += e;
        if (e >= 1000) {
            if (n >= limit) {
                return std::nullopt;
            }
            setBase(n / 1000);
            e = 0;
        }
        return p.folder + p.base + Three(e);
    }
    for (;;) {
        const int64_t h = Highest(files, p.base);
        if (h != 999) {
            return p.folder + p.base + Three(h == -1 ? 0 : h + step);
        }
        if (d == 0) {
            return std::nullopt;
        }
        n += 1000;
        if (n >= limit) {
            return std::nullopt;
        }
        setBase(n / 1000);
    }
}

// ---- the scratch folder ----

const std::string& Folder() {
    static const std::string folder = fuzz::ScratchFolder();
    return folder;
}

void Create(const std::string& file) {
    const int fd = ::open((Folder() + "/" + file).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
    FUZZ_CHECK(fd >= 0, "cannot create %s in %s", file.c_str(), Folder().c_str());
    ::close(fd);
}

std::string WorkingDirectory() {
    char path[4096];
    return getcwd(path, sizeof path) != nullptr ? path : "";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const int step = in.ConsumeBool() ? 1 : 0; // the writer's steps: 0 after Save, else 1
    const std::string name = NameFrom(in, 40);
    const std::string base = Split(name).base;
    std::vector<std::string> files;
    while (in.remaining_bytes() > 0 && files.size() < 12) {
        std::string file = (in.ConsumeBool() ? base + "." : std::string()) + NameFrom(in, 12);
        if (file.empty() || file == "." || file == ".." || file.size() > 255) {
            continue;
        }
        if (std::find(files.begin(), files.end(), file) == files.end()) {
            files.push_back(file);
            Create(file);
        }
    }

    const std::string before = WorkingDirectory();
    const std::string path = Folder() + "/" + name;
    const int64_t highest = Highest(files, base);
    FUZZ_CHECK(logging::HighestLogExtension(path) == highest,
               "HighestLogExtension(\"%s\") is %d, the files give %lld", name.c_str(),
               logging::HighestLogExtension(path), static_cast<long long>(highest));
    std::string next = path;
    const bool made = logging::NextLogFileName(next, static_cast<int16_t>(step));
    const std::optional<std::string> want = ModelNext(path, step, files);
    FUZZ_CHECK(made == want.has_value() && (made ? next == *want : next == path),
               "NextLogFileName(\"%s\", %d) gives %s \"%s\", the rules \"%s\"", name.c_str(), step,
               made ? "" : "failure,", next.c_str(), want ? want->c_str() : "(exhausted)");
    FUZZ_CHECK(WorkingDirectory() == before, "the working directory moved to %s",
               WorkingDirectory().c_str());

    for (const std::string& file : files) {
        ::unlink((Folder() + "/" + file).c_str());
    }
    return 0;
}
