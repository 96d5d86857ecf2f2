#pragma once
// A document's sweep written to files other tools open: CSV text, a two-channel float WAV and
// a sigrok session with both channels as analog channels. The values are the volts Copy Text
// gives for each sample, the times follow from the sample interval. Every file is written
// whole or not at all; an existing file is kept when the write fails.

#include <string>

namespace core {
class CQuivexDoc;
}

namespace sweep_export {

enum class Format { Csv, Wav, Sigrok };

struct Result {
    bool ok;
    std::string message; // empty on success; otherwise one line that says why
};

// Writes the sweep of `doc` to `path` in `format`. WAV and sigrok sessions hold a whole number
// of samples per second: a sample interval that does not divide one second is refused and
// nothing is written.
Result ExportSweep(const core::CQuivexDoc& doc, Format format, const std::string& path);

} // namespace sweep_export
