#include "app/export_command.h"

#include "app/resources.h"
#include "core/acquisition_cycle.h"
#include "display/scope/quivex_view.h"
#include "framework/file_prompt.h"
#include "framework/qt/services.h"
#include "spectrum/view/spectrum_export.h"
#include "spectrum/view/wspec_view.h"

#include <algorithm>
#include <cctype>

namespace app {

const std::array<ExportFormat, 6>& ExportFormats() {
    using display::ImageFormat;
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

std::size_t ExportFormatFor(const std::string& path, std::optional<std::size_t> chosenFilter) {
    const std::string extension = ExtensionOf(path);
    const auto& formats = ExportFormats();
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

void ExportCommand::Run(const display::CQuivexView& view) {
    std::vector<std::size_t> all(ExportFormats().size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        all[i] = i;
    }
    RunWith(all, [&view](const ExportFormat& format, const std::string& path) {
        if (format.picture) {
            return display::ExportViewImage(view, format.image, path);
        }
        const sweep_export::Result result =
            sweep_export::ExportSweep(view.Document(), format.sweep, path);
        return framework::ExportResult{result.ok, result.message};
    });
}

void ExportCommand::Run(const spectrum::CWspecView& view) {
    std::vector<std::size_t> offered;
    for (std::size_t i = 0; i < ExportFormats().size(); ++i) {
        const ExportFormat& format = ExportFormats()[i];
        if (format.picture || format.sweep == sweep_export::Format::Csv) {
            offered.push_back(i);
        }
    }
    RunWith(offered, [&view](const ExportFormat& format, const std::string& path) {
        if (format.picture) {
            return spectrum::ExportSpectrumImage(view, format.image, path);
        }
        if (format.sweep == sweep_export::Format::Csv) {
            return spectrum::ExportSpectrumCsv(view, path);
        }
        return framework::ExportResult{
            false, "cannot export " + path + ": a spectrum is written as CSV, PNG, SVG or PDF"};
    });
}

void ExportCommand::RunWith(const std::vector<std::size_t>& offered, const Writer& write) {
    framework::FilePromptRequest request;
    request.kind = framework::FilePromptRequest::Kind::Save;
    request.title = "Export";
    for (const std::size_t i : offered) {
        const ExportFormat& format = ExportFormats()[i];
        request.filters.push_back({format.filter, format.pattern});
    }
    request.folderMustExist = true;
    request.confirmOverwrite = true;

    // The sweep on show must stay the one the user chose to export while the prompt is open.
    cycle_.BeginPrinting();
    const std::optional<std::string> answer = prompt_.Ask(request);
    if (!answer || answer->empty()) {
        cycle_.CancelPrinting();
        return;
    }
    const auto* choice = dynamic_cast<const framework::FilterChoice*>(&prompt_);
    std::optional<std::size_t> chosen = choice ? choice->ChosenFilter() : std::nullopt;
    if (chosen) {
        chosen = *chosen < offered.size() ? std::optional(offered[*chosen]) : std::nullopt;
    } else if (!offered.empty()) {
        chosen = offered.front();
    }
    const ExportFormat& format = ExportFormats()[ExportFormatFor(*answer, chosen)];
    const std::string path = ExportPath(*answer, format);
    const framework::ExportResult result = write(format, path);
    const bool ok = result.ok;
    const std::string& message = result.message;
    if (!ok) {
        // A refusal must never pass for a written file, even one that comes without words.
        messages_.ShowMessage(message.empty() ? std::string(kCommandFailed) : message);
    }
    cycle_.EndPrinting();
}

} // namespace app
