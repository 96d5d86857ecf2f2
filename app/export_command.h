#pragma once
// File > Export...: what the focused window shows, in a format the user picks in the program's
// file prompt. A scope window gives its sweep as CSV, WAV or a sigrok session, a spectrum window
// its spectrum as CSV; either gives its picture as PNG, SVG or PDF. Acquisition pauses while the
// prompt is open, as it does for printing.

#include "export/sweep_export.h"
#include "framework/qt/picture_file.h"

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace core {
class AcquisitionCycle;
}
namespace framework {
class FilePrompt;
class MessageBox;
class ViewWidget;
} // namespace framework

namespace app {

class ReplaceQuestion;

struct ExportFormat {
    const char* filter; // as the prompt lists it
    const char* pattern;
    const char* extension; // without the dot
    bool picture;          // the view's picture rather than the sweep's values
    sweep_export::Format sweep;
    framework::ImageFormat image;
};

// Every format, in the order the prompt offers them; a window offers the data formats its
// view writes and every picture format.
const std::array<ExportFormat, 6>& ExportFormats();

// The format to write a chosen name in: the one of `formats` its extension names, otherwise
// the one of the chosen filter (the first when the prompt does not tell).
std::size_t ExportFormatFor(const std::string& path, std::optional<std::size_t> chosenFilter,
                            std::span<const ExportFormat> formats = ExportFormats());

// The chosen name, with the format's extension added when the name has none.
std::string ExportPath(const std::string& path, const ExportFormat& format);

class ExportCommand {
public:
    ExportCommand(core::AcquisitionCycle& cycle, framework::FilePrompt& prompt,
                  framework::MessageBox& messages, ReplaceQuestion& question)
        : cycle_(cycle), prompt_(prompt), messages_(messages), question_(question) {}

    // Exports what `focused` shows (null: no window); a window with nothing to export gets
    // "Command failed.". Asks for the name and writes the file; a writer's refusal is shown in
    // a message box.
    void Run(const framework::ViewWidget* focused);

private:
    struct Choice {
        std::string path; // the name to write
        std::size_t format;
    };
    using Writer = std::function<framework::ExportResult(const ExportFormat&, const std::string&)>;
    // Asks until the user gives a name that may be written in one of `formats`, or cancels.
    std::optional<Choice> AskName(std::span<const ExportFormat> formats);
    // Asks for the name in one of `formats` and has `write` write it.
    void Export(std::span<const ExportFormat> formats, const Writer& write);

    core::AcquisitionCycle& cycle_;
    framework::FilePrompt& prompt_;
    framework::MessageBox& messages_;
    ReplaceQuestion& question_;
};

} // namespace app
