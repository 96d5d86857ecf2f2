#pragma once
// A sweep as numbers: the time of each sample in seconds and the volts of both channels, the
// same volts Copy Text puts on the clipboard.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace core {
class CQuivexDoc;
}

namespace sweep_export {

struct SweepVolts {
    std::vector<double> seconds;             // delay + i x sample interval
    std::array<std::vector<float>, 2> volts; // channel 1 and channel 2, one per sample
    int32_t sampleIntervalNs = 0;
};

// The document's samples of the sweep: its record length, held to the shorter sample array
// (none when the length is 0 or negative). A calibration gain of 0 counts as 1, a V/div step
// or probe outside its table gives 0 V; the document is not changed.
SweepVolts ConvertSweep(const core::CQuivexDoc& doc);

// Samples per second of an interval, when it is a whole number (the interval divides one
// second); nothing for a fractional rate or an interval that is not positive.
std::optional<uint32_t> WholeSampleRate(int32_t sampleIntervalNs);

} // namespace sweep_export
