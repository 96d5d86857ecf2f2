#pragma once
// File > Export...: the focused scope window's sweep as CSV, WAV or a sigrok session, or its
// picture as PNG, SVG or PDF; the focused spectrum window's spectrum as CSV, or its picture. The
// user picks the name and the format in the program's file prompt; acquisition pauses while the
// prompt is open, as it does for printing.

#include "display/scope/scope_image_export.h"
#include "export/sweep_export.h"

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace core {
class AcquisitionCycle;
}
namespace display {
class CQuivexView;
}
namespace framework {
class FilePrompt;
class MessageBox;
} // namespace framework
namespace spectrum {
class CWspecView;
}

namespace app {

struct ExportFormat {
    const char* filter; // as the prompt lists it
    const char* pattern;
    const char* extension; // without the dot
    bool picture;          // the view's picture rather than the sweep's values
    sweep_export::Format sweep;
    display::ImageFormat image;
};

// In the order the prompt offers them.
const std::array<ExportFormat, 6>& ExportFormats();

// The format to write a chosen name in: the one its extension names, otherwise the one of the
// chosen filter (the first when the prompt does not tell).
std::size_t ExportFormatFor(const std::string& path, std::optional<std::size_t> chosenFilter);

// The chosen name, with the format's extension added when the name has none.
std::string ExportPath(const std::string& path, const ExportFormat& format);

class ExportCommand {
public:
    ExportCommand(core::AcquisitionCycle& cycle, framework::FilePrompt& prompt,
                  framework::MessageBox& messages)
        : cycle_(cycle), prompt_(prompt), messages_(messages) {}

    // Asks for the name and writes the file; a writer's refusal is shown in a message box.
    void Run(const display::CQuivexView& view);
    // A spectrum window offers CSV (its spectrum) and the picture formats.
    void Run(const spectrum::CWspecView& view);

private:
    using Writer = std::function<framework::ExportResult(const ExportFormat&, const std::string&)>;
    // The prompt lists the formats `offered` (indexes into ExportFormats()); `write` writes
    // the one chosen.
    void RunWith(const std::vector<std::size_t>& offered, const Writer& write);

    core::AcquisitionCycle& cycle_;
    framework::FilePrompt& prompt_;
    framework::MessageBox& messages_;
};

} // namespace app
