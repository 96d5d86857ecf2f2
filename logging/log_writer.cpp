#include "logging/log_writer.h"

#include "core/quivex_doc.h"
#include "core/run_state.h"
#include "framework/diagnostics.h"
#include "framework/file_prompt.h"
#include "logging/log_commands.h"
#include "logging/log_file_names.h"
#include "logging/log_record.h"

namespace logging {

LogWriter::LogWriter(core::ProgramState& state, framework::ReplaceOptions options)
    : state_(state), options_(options) {}

LogWriteResult LogWriter::WriteRecord() {
    core::CQuivexDoc* live = state_.liveDocument;
    if (live == nullptr || state_.nextDocumentIsLive != 0) {
        return LogWriteResult::kNoLiveDocument;
    }
    if (!NamesALogFile(logFileName)) {
        Diagnose("no file", "no log record is written: \"" + logFileName + "\" names no file");
        return LogWriteResult::kNoFileName;
    }
    if (!NextLogFileName(logFileName, logNameStep)) {
        Diagnose("exhausted",
                 "no log record is written: the numbering after " + logFileName + " is exhausted");
        return LogWriteResult::kNumberingExhausted;
    }
    FormatLogRecord(*live, state_.liveMeasurements, state_.fullScaleCounts, record_);
    // The samples were scaled with gain 1 for a gain of 0; the document now says so too.
    for (core::ChannelSettings& channel : live->channels) {
        if (channel.gain == 0.0f) {
            channel.gain = 1.0f;
        }
    }
    framework::ReplaceOptions options = options_;
    bool reported = false;
    options.report = [&](const framework::ReplaceReport& report) {
        reported = true;
        // The reason without the file's name, which changes with every record.
        Diagnose(report.why, report.Line());
    };
    if (!framework::ReplaceFileContents(logFileName, record_, options)) {
        return LogWriteResult::kFileNotWritten;
    }
    if (!reported) {
        lastReported_.clear();
    }
    logNameStep = 1;
    return LogWriteResult::kWritten;
}

void LogWriter::Diagnose(const std::string& reason, const std::string& line) {
    if (reason == lastReported_) {
        return;
    }
    lastReported_ = reason;
    framework::WriteDiagnostic(line);
}

void LogWriter::ToggleLogging() {
    if (state_.runState != 0 && (state_.runState & core::RS_PAUSE) == 0) {
        state_.SetStatusMode(core::kStatusLog);
        WriteRecord();
    }
    loggingOn = loggingOn != 0 ? 0 : 1;
}

void LogWriter::OnLogSave(framework::FilePrompt& prompt) {
    framework::FilePromptRequest request;
    request.kind = framework::FilePromptRequest::Kind::Save;
    request.title = commands::kLogSaveTitle;
    request.initialName = logFileName;
    request.filters = {{"All Files (*.*)", "*.*"}};
    request.defaultExtension.clear();
    request.confirmOverwrite = false;
    const std::optional<std::string> chosen = prompt.Ask(request);
    if (!chosen) {
        return;
    }
    // An empty answer, or a directory's name, names no file: taking it would number hidden
    // files ".000", ".001", ... in that directory.
    if (!NamesALogFile(*chosen)) {
        framework::WriteDiagnostic("Log Save: \"" + *chosen +
                                   "\" names no file; the log file name stays " + logFileName);
        return;
    }
    logFileName = *chosen;
    logNameStep = 0;
}

} // namespace logging
