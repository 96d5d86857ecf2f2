#pragma once
// Small services of the windowing platform that commands use: message boxes, the clipboard
// and the help document. Each has a Qt implementation and a scriptable double
// (service_doubles.h). The file prompt is framework/file_prompt.h.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace framework {

// Offered by a file prompt that can tell which of the request's filters the user had chosen
// when the last question was answered, so that a command can add that filter's extension.
class FilterChoice {
public:
    virtual ~FilterChoice() = default;
    // The index in the last request's filters; nothing when the last question was cancelled.
    virtual std::optional<std::size_t> ChosenFilter() const = 0;
};

class MessageBox {
public:
    virtual ~MessageBox() = default;
    // Shows `text` with an OK button and waits until the user closes it.
    virtual void ShowMessage(std::string_view text) = 0;
};

class ClipboardText {
public:
    virtual ~ClipboardText() = default;
    // Replaces the clipboard's contents by `text`, kept exactly as built (CR LF line ends).
    // False when the clipboard cannot be opened.
    virtual bool SetText(const std::string& text) = 0;
};

class HelpService {
public:
    virtual ~HelpService() = default;
    // Opens the help document at `path` at its index. False when it cannot be shown.
    virtual bool ShowHelp(const std::string& path) = 0;
};

} // namespace framework
