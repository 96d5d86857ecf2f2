/*
 * Gives a test a folder of its own that lives as long as the TempDir object, with helpers to build
 * paths in it, create files, list names and read contents back.
 */
#pragma once
// A fresh directory under the system's temporary directory, removed with all its contents.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>

namespace loggingtest {

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quivex-log-XXXXXX");
        // mkdtemp overwrites the six X's in place, so pattern holds the real name afterwards.
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        path_ = pattern;
    }
    ~TempDir() {
        // With an error code remove_all reports failure without throwing, which would end the
        // process from a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

    void Touch(const std::string& name, const std::string& contents = "") const {
        // Binary mode keeps CR LF as given; a file already there loses its old contents.
        std::ofstream(*this / name, std::ios::binary) << contents;
    }
    // Every entry's name, hidden ones included.
    std::set<std::string> Names() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

private:
    std::string path_;
};

inline std::string ReadFile(const std::string& path) {
    // A file that cannot be opened reads as an empty string, just like an empty one.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace loggingtest
