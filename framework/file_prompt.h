#pragma once
// Asking the user for a file name (the platform's open and save dialogs).

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace framework {

struct FileFilter {
    std::string displayName; // "Configuration (*.cfg)"
    std::string pattern;     // "*.cfg"; "*.*" matches every file, with or without a dot
};

struct FilePromptRequest {
    enum class Kind { Open, Save };
    Kind kind = Kind::Open;
    std::string title;
    std::string initialName;
    std::vector<FileFilter> filters; // in the order shown
    std::string defaultExtension;    // without the dot; empty for none
    bool mustExist = false;          // open: the file must exist
    bool folderMustExist = false;    // the folder of the chosen name must exist
    bool confirmOverwrite = false;   // save: ask before replacing a file
};

// Prompts offer regular files only: a pipe, socket or device is never listed.
class FilePrompt {
public:
    virtual ~FilePrompt() = default;
    // The chosen path, or nothing when the user cancels. A prompt asks again rather than
    // answer a name that breaks the request's rules.
    virtual std::optional<std::string> Ask(const FilePromptRequest& request) = 0;
};

// The folderMustExist rule: `path` names a file, not a folder, in a folder that exists. A
// name without a folder lies in the working directory.
inline bool FolderOfNameExists(const std::string& path) {
    if (path.empty()) {
        return false;
    }
    std::error_code error;
    const std::filesystem::path name(path);
    if (std::filesystem::is_directory(name, error)) {
        return false;
    }
    const std::filesystem::path folder = name.parent_path();
    return std::filesystem::is_directory(folder.empty() ? std::filesystem::path(".") : folder,
                                         error);
}

} // namespace framework
