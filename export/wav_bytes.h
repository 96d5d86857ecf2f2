#pragma once
// A sweep as a WAV file: RIFF/WAVE, two interleaved channels of 32-bit IEEE float samples in
// volts, little-endian, at a whole number of samples per second.

#include "export/sweep_volts.h"

#include <cstdint>
#include <string>

namespace sweep_export {

std::string WavBytes(const SweepVolts& sweep, uint32_t samplesPerSecond);

} // namespace sweep_export
