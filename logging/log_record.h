#pragma once
// The log record of one sweep: a text file of 18 header lines (settings and measurements) and
// one line per sample with the time and both channel voltages. The reader finds every value
// by its column, so the field widths are part of the format:
//
//   line 0      "SWP0, %3d, %6d, %10ld, %10f," and " %H:%M:%S  %m/%d/%y" of the sweep time
//               (channel count at columns 6-8, sample count 11-16, time 43-50, date 53-60)
//   line 1      " %3d, %5d, %5d " trigger mode, source and level
//   lines 2, 3  " TITLE", " COMMENT"
//   line 4      " %4d" rate index, then ", %12d" per channel with the V/div step
//   lines 5-12  a five-character tag, then ", %12f" per channel: Vpp, Vrms, Vpk, Vmin, Vdc,
//               Vdb, period, frequency
//   lines 13-17 the same with the channel's mode, gain, offset, position and probe factor
//   lines 18 on " %12f" time, then ", %12f" per channel voltage
//
// In lines 4-17 channel c starts at column 5 + 14c, in the sample lines at 13 + 14c.
// Every line ends in CR LF, so the files are the same on every platform that reads them.

#include "core/measurements.h"
#include "core/quivex_doc.h"

#include <cstdint>
#include <string>

namespace logging {

inline constexpr int kLogHeaderLines = 18;
inline constexpr const char* kLogLineEnd = "\r\n";

// Writes the record of `document`'s sweep into `out` (replacing what it held). A gain of 0
// counts as 1 for the samples; the header shows the gain as it is set.
void FormatLogRecord(const core::CQuivexDoc& document, const core::MeasurementPair& measurements,
                     int32_t fullScaleCounts, std::string& out);

// The probe factor of a channel: the entry of its probe table at its probe index (1 for an
// index outside the table).
int32_t ProbeFactorOf(const core::ChannelSettings& channel);

} // namespace logging
