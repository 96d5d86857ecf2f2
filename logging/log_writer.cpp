#include "logging/log_writer.h"

#include "core/quivex_doc.h"
#include "core/run_state.h"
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
    if (!NextLogFileName(logFileName, logNameStep)) {
        return LogWriteResult::kNumberingExhausted;
    }
    FormatLogRecord(*live, state_.liveMeasurements, state_.fullScaleCounts, record_);
    // The samples were scaled with gain 1 for a gain of 0; the document now says so too.
    for (core::ChannelSettings& channel : live->channels) {
        if (channel.gain == 0.0f) {
            channel.gain = 1.0f;
        }
    }
    if (!framework::ReplaceFileContents(logFileName, record_, options_)) {
        return LogWriteResult::kFileNotWritten;
    }
    logNameStep = 1;
    return LogWriteResult::kWritten;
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
    // An empty answer names no file; taking it would number hidden files in the current
    // directory, so it counts as a cancel.
    if (!chosen || chosen->empty()) {
        return;
    }
    logFileName = *chosen;
    logNameStep = 0;
}

} // namespace logging
