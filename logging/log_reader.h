#pragma once
// The log reader: opens a log file as a log document with the logged settings, measurements,
// time and date and samples. Any text file opens, with whatever values its columns give.
//
// What a file gives the document (the column layout is that of log_record.h):
//   recordLength      the sample count of line 0, as a 16-bit value; below 0 it is 0, above
//                     the sample arrays' 32766 it is 32766
//   delaySeconds      the delay of line 0 when 0 <= d < 13.1, otherwise (or no number) 0;
//                     delayTicks to match
//   rateIndex         inside the device's rate table (0 .. rate_count-1; 0 .. 19 without a
//                     device), and sampleIntervalNs from that table times the rate multiplier
//                     (kept as it was without a device table)
//   per logged channel (the channel count of line 0, at most 2):
//     vdivIndex       inside the channel's V/div steps (the device's count)
//     mode            as logged when 0 .. 3, otherwise left ON
//     position        limited to -100 .. 100
//     gain, offsetVolts as logged; a NaN or infinity gives 0
//     the eight readings of loggedMeasurements: as logged
//     probeFactor     as logged; probeIndex names the probe table's entry of that factor, or
//                     0 (X1) when the table has none
//   timeText, dateText the characters at 43 (8) and 53 (at most 9) of line 0
//   samples           ((volts / probe factor) - offset) / volts per count, rounded to the
//                     nearest count and saturated to 16 bits; a probe factor of 0 counts as 1, no volts
//                     per count (a full-scale value of 0) gives 0, NaN gives 0
//   sampleBuffers     32766 samples per channel, as in a live document, zero past the record
//                     and for a channel the file does not have; samplesRead the record length
//                     for both (0 when the file names no channel), samplesDrawn 0
// Trigger settings, the logged sample interval and the sample times are not read. A channel's
// number in lines 4 to 17 and in the sample lines is read after its ", " separator, so that a
// field wider than its format does not move the next one; a line without the separators is
// read at the format's columns.
// Lines count up to 80 characters; the rest of a longer line is skipped. A file shorter than
// its sample count reads its missing lines as empty. The channel tables and full-scale
// values are the device's, as in the live document.
//
// Only regular files are read. A file that cannot be opened or read, or sample arrays that
// cannot be allocated, fail the read, and the document is left as it was.

#include "core/quivex_doc.h"

#include <string>

namespace logging {

bool ReadLogFile(core::CQuivexDoc& document, const std::string& path);

// The document's open handler reads log files through this.
class LogReader : public core::LogDocumentReader {
public:
    bool ReadLogDocument(core::CQuivexDoc& document, const std::string& path) override;
};

} // namespace logging
