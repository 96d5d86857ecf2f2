#pragma once
// How the acquisition cycle hands a completed sweep to the log writer, and the views learn
// the logging state, without the core depending on the logging code.

#include <string_view>

namespace core {

class LogSink {
public:
    virtual ~LogSink() = default;
    // The logging switch.
    virtual bool LoggingOn() const = 0;
    // The name of the last file written, or the name the user chose; the readout panel shows
    // it while logging is on.
    virtual std::string_view LogFileName() const = 0;
    // Writes one record of the live document's completed, measured sweep.
    virtual void WriteLogRecord() = 0;
    // What the window's status bar says about logging, such as why records are not written;
    // empty when there is nothing to say.
    virtual std::string_view Notice() const { return {}; }
};

} // namespace core
