#pragma once
// Small services of the windowing platform that commands use: message boxes, the clipboard
// and the help document. Each has a Qt implementation and a scriptable double
// (service_doubles.h). The file prompt is framework/file_prompt.h.

#include <string>
#include <string_view>

namespace framework {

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
