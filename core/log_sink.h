#pragma once
// How the acquisition cycle hands a completed sweep to the log writer, without the core
// depending on the logging code.

namespace core {

class LogSink {
public:
    virtual ~LogSink() = default;
    // The logging switch.
    virtual bool LoggingOn() const = 0;
    // Writes one record of the live document's completed, measured sweep.
    virtual void WriteLogRecord() = 0;
};

} // namespace core
