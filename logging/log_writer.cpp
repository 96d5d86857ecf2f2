#include "logging/log_writer.h"

#include "core/quivex_doc.h"
#include "core/run_state.h"
#include "framework/diagnostics.h"
#include "framework/file_prompt.h"
#include "logging/log_commands.h"
#include "logging/log_file_names.h"
#include "logging/log_record.h"

#include <cerrno>
#include <vector>

namespace logging {

LogWriter::LogWriter(core::ProgramState& state, framework::ReplaceOptions options)
    : state_(state), options_(options) {}

namespace {

// Taken names passed in one record before the writer gives up. Each pass continues after the
// highest file of its base name, so only another program taking names as fast as they are
// found keeps it going.
constexpr int kMaxTakenNames = 100;

} // namespace

LogWriteResult LogWriter::WriteRecord() {
    core::CQuivexDoc* live = state_.liveDocument;
    if (live == nullptr || state_.nextDocumentIsLive != 0) {
        return LogWriteResult::kNoLiveDocument;
    }
    if (!NamesALogFile(logFileName)) {
        return Fail(LogWriteResult::kNoFileName, "no file",
                    "no log record is written: \"" + logFileName + "\" names no file");
    }
    std::string name = logFileName;
    if (!NextLogFileName(name, logNameStep)) {
        return Fail(LogWriteResult::kNumberingExhausted, "exhausted",
                    "no log record is written: the numbering after " + logFileName +
                        " is exhausted");
    }
    FormatLogRecord(*live, state_.liveMeasurements, state_.fullScaleCounts, record_);
    // The samples were scaled with gain 1 for a gain of 0; the document now says so too.
    for (core::ChannelSettings& channel : live->channels) {
        if (channel.gain == 0.0f) {
            channel.gain = 1.0f;
        }
    }
    std::string firstTaken;
    for (int passed = 0;; ++passed) {
        FileFailure failure;
        if (WriteFile(name, failure)) {
            break;
        }
        if (failure.error != EEXIST || !IsNumberedLogName(name)) {
            return Fail(LogWriteResult::kFileNotWritten, failure.why, failure.line);
        }
        if (firstTaken.empty()) {
            firstTaken = name;
        }
        // Continue after the highest file of the taken name's base name: that passes the
        // whole run of names an earlier run or another program holds.
        std::string next = WithoutLogExtension(name);
        if (passed + 1 == kMaxTakenNames || !NextLogFileName(next, 1)) {
            return Fail(LogWriteResult::kNumberingExhausted, "no free name",
                        "no log record is written: " + firstTaken +
                            " and the names after it are taken");
        }
        name = next;
    }
    logFileName = name;
    logNameStep = 1;
    if (noticeKind_ == NoticeKind::kFailure) {
        notice_.clear();
        noticeKind_ = NoticeKind::kNone;
    }
    if (!firstTaken.empty() && !passedTakenNameSaid_) {
        passedTakenNameSaid_ = true;
        // The new name first: the status bar may cut the end of a long line.
        const std::string line =
            "logging goes on at " + name + ": " + firstTaken + " exists and is not written over";
        framework::WriteDiagnostic(line);
        notice_ = "Log: " + line;
        noticeKind_ = NoticeKind::kPassedTakenName;
    }
    return LogWriteResult::kWritten;
}

bool LogWriter::WriteFile(const std::string& name, FileFailure& failure) {
    framework::ReplaceOptions options = options_;
    // A numbered name is only ever created, never written over; a name that never changes
    // (data.txt) is the user's one file, replaced by each record.
    options.replaceExisting = !IsNumberedLogName(name);
    std::vector<framework::ReplaceReport> notes;
    failure = {0, "it failed", "cannot write " + name};
    options.report = [&](const framework::ReplaceReport& report) {
        if (report.kind == framework::ReplaceReport::Kind::kFailure) {
            failure.why = report.why;
            failure.line = report.Line();
        } else {
            notes.push_back(report);
        }
    };
    if (!framework::ReplaceFileContents(name, record_, options)) {
        failure.error = errno; // EEXIST: the name is taken
        return false;
    }
    for (const framework::ReplaceReport& note : notes) {
        Diagnose(note.why, note.Line()); // the reason without the file's name
    }
    if (notes.empty()) {
        lastReported_.clear();
    }
    return true;
}

LogWriteResult LogWriter::Fail(LogWriteResult result, const std::string& reason,
                               const std::string& line) {
    Diagnose(reason, line);
    notice_ = "Log: " + line;
    noticeKind_ = NoticeKind::kFailure;
    return result;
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
    passedTakenNameSaid_ = false;
    if (loggingOn == 0 && noticeKind_ == NoticeKind::kPassedTakenName) {
        notice_.clear();
        noticeKind_ = NoticeKind::kNone;
    }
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
