#pragma once
// Asking the user for a file name (the platform's open and save dialogs).

#include <optional>
#include <string>
#include <vector>

namespace framework {

struct FileFilter {
    std::string displayName; // "Configuration (*.cfg)"
    std::string pattern;     // "*.cfg"
};

struct FilePromptRequest {
    enum class Kind { Open, Save };
    Kind kind = Kind::Open;
    std::string title;
    std::string initialName;
    std::vector<FileFilter> filters; // in the order shown
    std::string defaultExtension;    // without the dot; empty for none
    bool mustExist = false;          // open: the file must exist
    bool confirmOverwrite = false;   // save: ask before replacing a file
};

class FilePrompt {
public:
    virtual ~FilePrompt() = default;
    // The chosen path, or nothing when the user cancels.
    virtual std::optional<std::string> Ask(const FilePromptRequest& request) = 0;
};

} // namespace framework
