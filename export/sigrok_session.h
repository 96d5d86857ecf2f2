#pragma once
// A sweep as a sigrok session (.sr): a ZIP archive holding "version" (2), "metadata" (an INI
// text with the sample rate and two analog channels, CH1 and CH2) and one data file per
// channel, "analog-1-<channel>-1", of little-endian 32-bit float volts.

#include "export/sweep_volts.h"

#include <cstdint>
#include <ctime>
#include <string>

namespace sweep_export {

std::string SigrokSessionBytes(const SweepVolts& sweep, uint32_t samplesPerSecond,
                               std::time_t sweepTime);

} // namespace sweep_export
