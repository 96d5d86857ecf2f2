#pragma once
// Where the acquisition cycle's completed sweeps go: one new file each, a log file numbered
// as the windowed program numbers them (log00000.000, log00000.001, ...) or an exported file
// (sweep00000.csv, ...). Numbering continues after the files already in the folder, and a
// name that is taken is never written over.

#include "capture/capture_options.h"
#include "core/log_sink.h"
#include "core/program_state.h"
#include "logging/log_writer.h"

#include <cstdint>
#include <string>

namespace capture {

class SweepSink : public core::LogSink {
public:
    SweepSink(core::ProgramState& state, OutputFormat format, const std::string& folder);

    // Every completed sweep is written.
    bool LoggingOn() const override { return true; }
    std::string_view LogFileName() const override { return lastFile_; }
    // Writes the live document's completed sweep to the next free name. A failure is said on
    // stderr in one line and leaves Failed() set.
    void WriteLogRecord() override;

    int64_t SweepsWritten() const { return written_; }
    const std::string& LastFile() const { return lastFile_; } // empty before the first
    bool Failed() const { return failed_; }

private:
    void WriteLog();
    void WriteExport();

    core::ProgramState& state_;
    OutputFormat format_;
    std::string folder_; // empty for the current folder, else ending in '/'
    logging::LogWriter log_;
    int64_t nextNumber_ = -1; // of the exported files; -1 until the folder has been looked at
    int64_t written_ = 0;
    std::string lastFile_;
    bool failed_ = false;
};

// The number of the exported file names: the highest N of the files "sweep" N `extension`
// (N of at least five digits) in `folder`, plus one; 0 when there is none.
int64_t NextExportNumber(const std::string& folder, const std::string& extension);

} // namespace capture
