#include "capture/sweep_sink.h"

#include "core/quivex_doc.h"
#include "export/sweep_export.h"
#include "framework/diagnostics.h"
#include "logging/log_file_names.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <sys/stat.h>

namespace capture {

namespace {

constexpr const char* kLogBaseName = "log00000";
constexpr const char* kExportBaseName = "sweep";
constexpr int kExportDigits = 5;

// Whether anything (a file, a folder, a dangling link) has this name.
bool Taken(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

// The name without its extension: "out/log00001.000" gives "out/log00001".
std::string WithoutExtension(const std::string& name) {
    const std::size_t slash = name.rfind('/');
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return name;
    }
    return name.substr(0, dot);
}

sweep_export::Format ExportFormat(OutputFormat format) {
    switch (format) {
    case OutputFormat::Wav:
        return sweep_export::Format::Wav;
    case OutputFormat::Sigrok:
        return sweep_export::Format::Sigrok;
    default:
        return sweep_export::Format::Csv;
    }
}

std::string FolderPrefix(const std::string& folder) {
    if (folder.empty() || folder == ".") {
        return {};
    }
    return folder.back() == '/' ? folder : folder + '/';
}

} // namespace

int64_t NextExportNumber(const std::string& folder, const std::string& extension) {
    const std::string directory = folder.empty() ? "." : folder;
    const std::string prefix = kExportBaseName;
    int64_t next = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(prefix) || !name.ends_with(extension) ||
            name.size() < prefix.size() + kExportDigits + extension.size()) {
            continue;
        }
        const char* first = name.data() + prefix.size();
        const char* last = name.data() + name.size() - extension.size();
        int64_t number = 0;
        const auto [ptr, ec] = std::from_chars(first, last, number);
        if (ec == std::errc() && ptr == last && *first != '-' && *first != '+') {
            next = std::max(next, number + 1);
        }
    }
    return next;
}

SweepSink::SweepSink(core::ProgramState& state, OutputFormat format, const std::string& folder)
    : state_(state), format_(format), folder_(FolderPrefix(folder)), log_(state) {
    // Without an extension the first name continues after the highest numbered file in the
    // folder, as a new run of the windowed program does.
    log_.logFileName = folder_ + kLogBaseName;
}

void SweepSink::WriteLogRecord() {
    if (format_ == OutputFormat::Log) {
        WriteLog();
    } else {
        WriteExport();
    }
}

void SweepSink::WriteLog() {
    // The writer makes the next name by counting on from the last one, and replaces a file of
    // that name. Counting on can reach a name that is taken (log00000.999 is followed by
    // log00001.000 without a look at the folder): such a name is searched again from its base
    // name, which continues after the highest file of that base.
    std::string next = log_.logFileName;
    if (logging::NextLogFileName(next, log_.logNameStep) && Taken(next)) {
        log_.logFileName = WithoutExtension(next);
        log_.logNameStep = 1;
    }
    if (log_.WriteRecord() != logging::LogWriteResult::kWritten) {
        failed_ = true; // the writer has said why on stderr
        return;
    }
    lastFile_ = log_.logFileName;
    ++written_;
}

void SweepSink::WriteExport() {
    const core::CQuivexDoc* live = state_.liveDocument;
    if (live == nullptr) {
        return;
    }
    const std::string extension = FileExtension(format_);
    if (nextNumber_ < 0) {
        nextNumber_ = NextExportNumber(folder_, extension);
    }
    // The number follows the highest file in the folder; a name taken since (by another
    // program writing there) is passed over.
    std::string path;
    do {
        char number[32];
        std::snprintf(number, sizeof number, "%0*lld", kExportDigits,
                      static_cast<long long>(nextNumber_++));
        path = folder_ + kExportBaseName + number + extension;
    } while (Taken(path));
    const sweep_export::Result result =
        sweep_export::ExportSweep(*live, ExportFormat(format_), path);
    if (!result.ok) {
        framework::WriteDiagnostic(result.message);
        failed_ = true;
        return;
    }
    lastFile_ = path;
    ++written_;
}

} // namespace capture
