#include "app/export_command.h"

#include "app/replace_question.h"
#include "app/resources.h"
#include "core/acquisition_cycle.h"
#include "display/instrument/instrument_view.h"
#include "framework/file_prompt.h"
#include "framework/services.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <vector>

namespace app {

const std::array<ExportFormat, 6>& ExportFormats() {
    using framework::ImageFormat;
    using sweep_export::Format;
    static const std::array<ExportFormat, 6> formats{{
        {"CSV (*.csv)", "*.csv", "csv", false, Format::Csv, ImageFormat::Png},
        {"WAV (*.wav)", "*.wav", "wav", false, Format::Wav, ImageFormat::Png},
        {"sigrok session (*.sr)", "*.sr", "sr", false, Format::Sigrok, ImageFormat::Png},
        {"PNG image (*.png)", "*.png", "png", true, Format::Csv, ImageFormat::Png},
        {"SVG image (*.svg)", "*.svg", "svg", true, Format::Csv, ImageFormat::Svg},
        {"PDF document (*.pdf)", "*.pdf", "pdf", true, Format::Csv, ImageFormat::Pdf},
    }};
    return formats;
}

namespace {
// The extension of the name's last component, lower case, without the dot; empty for none.
// A leading dot (".profile") starts a name, not an extension.
std::string ExtensionOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || dot <= start || dot + 1 == path.size()) {
        return {};
    }
    std::string extension = path.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}
} // namespace

std::size_t ExportFormatFor(const std::string& path, std::optional<std::size_t> chosenFilter,
                            std::span<const ExportFormat> formats) {
    const std::string extension = ExtensionOf(path);
    for (std::size_t i = 0; i < formats.size(); ++i) {
        if (!extension.empty() && extension == formats[i].extension) {
            return i;
        }
    }
    return chosenFilter && *chosenFilter < formats.size() ? *chosenFilter : 0;
}

std::string ExportPath(const std::string& path, const ExportFormat& format) {
    const std::size_t slash = path.find_last_of('/');
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = path.find_last_of('.');
    if (dot != std::string::npos && dot > start) {
        return path; // the user gave an extension: the name is kept as given
    }
    return path + '.' + format.extension;
}

namespace {
display::DataFormat DataFormatOf(sweep_export::Format format) {
    switch (format) {
    case sweep_export::Format::Wav:
        return display::DataFormat::Wav;
    case sweep_export::Format::Sigrok:
        return display::DataFormat::Sigrok;
    case sweep_export::Format::Csv:
        break;
    }
    return display::DataFormat::Csv;
}

// The formats a view offers: its data formats in the order of ExportFormats(), then the
// pictures.
std::vector<ExportFormat> FormatsOf(const display::InstrumentView& view) {
    const std::span<const display::DataFormat> data = view.ExportDataFormats();
    std::vector<ExportFormat> formats;
    for (const ExportFormat& format : ExportFormats()) {
        if (format.picture ||
            std::find(data.begin(), data.end(), DataFormatOf(format.sweep)) != data.end()) {
            formats.push_back(format);
        }
    }
    return formats;
}
} // namespace

void ExportCommand::Run(const framework::ViewWidget* focused) {
    const auto* view = dynamic_cast<const display::InstrumentView*>(focused);
    if (view == nullptr) {
        messages_.ShowMessage(kCommandFailed);
        return;
    }
    Export(FormatsOf(*view), [view](const ExportFormat& format, const std::string& path) {
        if (format.picture) {
            return view->ExportPicture(format.image, path);
        }
        return view->ExportData(DataFormatOf(format.sweep), path);
    });
}

std::optional<ExportCommand::Choice> ExportCommand::AskName(std::span<const ExportFormat> formats) {
    framework::FilePromptRequest request;
    request.kind = framework::FilePromptRequest::Kind::Save;
    request.title = "Export";
    for (const ExportFormat& format : formats) {
        request.filters.push_back({format.filter, format.pattern});
    }
    request.folderMustExist = true;
    request.confirmOverwrite = true;
    for (;;) {
        const std::optional<std::string> answer = prompt_.Ask(request);
        if (!answer || answer->empty()) {
            return std::nullopt;
        }
        const auto* choice = dynamic_cast<const framework::FilterChoice*>(&prompt_);
        const std::size_t format =
            ExportFormatFor(*answer, choice ? choice->ChosenFilter() : std::nullopt, formats);
        // A name that exists is the one the prompt asked about: it is written as it stands,
        // or refused by the writer when it is no regular file, never completed into another.
        std::error_code error;
        if (std::filesystem::exists(*answer, error)) {
            return Choice{*answer, format};
        }
        const std::string path = ExportPath(*answer, formats[format]);
        if (path == *answer || !std::filesystem::exists(path, error) ||
            question_.MayReplace(request.title, path)) {
            return Choice{path, format};
        }
        // No: back to the prompt with the name as the user typed it.
        request.initialName = *answer;
    }
}

void ExportCommand::Export(std::span<const ExportFormat> formats, const Writer& write) {
    // What is on show must stay what the user chose to export while the prompt is open.
    cycle_.BeginPrinting();
    const std::optional<Choice> chosen = AskName(formats);
    if (!chosen) {
        cycle_.CancelPrinting();
        return;
    }
    const framework::ExportResult result = write(formats[chosen->format], chosen->path);
    if (!result.ok) {
        // A refusal must never pass for a written file, even one that comes without words.
        messages_.ShowMessage(result.message.empty() ? std::string(kCommandFailed)
                                                     : result.message);
    }
    cycle_.EndPrinting();
}

} // namespace app
