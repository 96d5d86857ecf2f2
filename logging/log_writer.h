#pragma once
// The log writer: while logging is on, every completed sweep of the live document goes to a
// file of its own, named by counting up from log00000.000. Holds the program's logging state.

#include "core/log_sink.h"
#include "core/program_state.h"
#include "framework/replace_file.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace framework {
class FilePrompt;
}

namespace logging {

enum class LogWriteResult {
    kWritten,
    kNoLiveDocument,     // nothing to log
    kNoFileName,         // the name names no file (it ends in '/'): nothing written
    kNumberingExhausted, // no next name, or none free after a taken one: nothing written,
                         // the name is unchanged
    kFileNotWritten,     // the file could not be written: the name is unchanged, so the next
                         // record tries the same one; no file or temporary file was left, and
                         // any old file of that name is intact
};

class LogWriter : public core::LogSink {
public:
    // Records are not flushed to the disk before the rename by default: the flush can cost more
    // than a whole acquisition step on a slow disk. The options' report is the writer's own.
    explicit LogWriter(core::ProgramState& state,
                       framework::ReplaceOptions options = {.syncBeforeRename = false});

    // Name of the last file written, or the name the user chose; relative to the current
    // directory unless absolute. Nothing stores it, so every run starts from "log00000".
    std::string logFileName = "log00000";
    // Added to the extension's number for the next name. "Save" sets 0 so that the chosen
    // name itself is used first; every record written sets it back to 1.
    int16_t logNameStep = 1;
    int16_t loggingOn = 0;

    bool LoggingOn() const override { return loggingOn != 0; }
    std::string_view LogFileName() const override { return logFileName; }

    // Writes one record of the live document to the next file name. A numbered name that is
    // taken (by an earlier run, or another program writing into the folder) is never written
    // over: the record goes to the next name after the highest file of that base name. A name
    // that never changes (data.txt) is the user's one file, and each record replaces it.
    // Logging stays as it is when a record cannot be written, and the next sweep tries the
    // same name again. Each failure's reason goes to stderr as one line, once until a record
    // is written again or the reason changes, so that a full disk does not print a line per
    // sweep.
    void WriteLogRecord() override { WriteRecord(); }
    LogWriteResult WriteRecord();

    // The text for the window's status bar, empty when there is nothing to say: why records
    // are not written, until one is written again; or, once while logging is on, that a taken
    // name was passed over, until logging is switched off.
    std::string_view Notice() const override { return notice_; }

    // The Log button: logs the sweep on screen at once when acquisition is stopped but not
    // paused (for example after a single sweep), then switches logging over.
    void ToggleLogging();

    // Log menu "Save": asks for the next file name. Cancel changes nothing, and neither does a
    // name that names no file (empty, or ending in '/'), which is refused with a line on stderr.
    void OnLogSave(framework::FilePrompt& prompt);

private:
    struct FileFailure {
        int error = 0;   // errno; EEXIST when a numbered name is taken
        std::string why; // the reason without the file's name, which changes with every record
        std::string line;
    };
    // Writes the formatted record to `name`. Notes on a written file go to stderr.
    bool WriteFile(const std::string& name, FileFailure& failure);
    // Fails the record: the reason on stderr (see Diagnose) and as the notice.
    LogWriteResult Fail(LogWriteResult result, const std::string& reason, const std::string& line);
    // Writes `line` on stderr unless the last line written had the same `reason`.
    void Diagnose(const std::string& reason, const std::string& line);

    enum class NoticeKind { kNone, kFailure, kPassedTakenName };

    core::ProgramState& state_;
    framework::ReplaceOptions options_;
    std::string record_;       // kept between records to avoid reallocating a large buffer
    std::string lastReported_; // the reason of the last line on stderr; empty after a record
    std::string notice_;
    NoticeKind noticeKind_ = NoticeKind::kNone;
    bool passedTakenNameSaid_ = false; // since logging was last switched
};

} // namespace logging
