/*
 * Holds the label tables for the setting lists and the conversions from stored settings to
 * physical units. The conversions read the settings without changing them, and out-of-range
 * indexes give a factor of 0 instead of a read past a table.
 */
#include "core/units.h"

#include <algorithm>

namespace core {

const std::array<std::string_view, kVdivSteps> kVdivLabels{"10  V/Div",  "5 V/Div",    "2  V/Div",
                                                           "1  V/Div",   "500 mV/Div", "200 mV/Div",
                                                           "100 mV/Div", "50   mV/Div"};

const std::array<std::string_view, kProbeCount> kProbeLabels{"X1",   "X10",  "X20",
                                                             "X100", "X200", "X1000"};

// The position in the table is the rateIndex, and kRateBarLabels has to keep the same order: index
// 12 is 10 ms per division in both.
const std::array<std::string_view, kRateSteps> kRateDialogLabels{
    "100 Sec/Div", "50 Sec/Div",   "20 Sec/Div",   "10 Sec/Div",   "5 Sec/Div",
    "2 Sec/Div",   "1 Sec/Div",    "500 mSec/Div", "200 mSec/Div", "100 mSec/Div",
    "50 mSec/Div", "20 mSec/Div",  "10 mSec/Div",  "5 mSec/Div",   "2 mSec/Div",
    "1 mSec/Div",  "500 uSec/Div", "200 uSec/Div", "100 uSec/Div", "50 uSec/Div"};

const std::array<std::string_view, kRateSteps> kRateBarLabels{
    "100 S/D",  "50 S/D",   "20 S/D",   "10 S/D",   "5 S/D",    "2 S/D",   "1 S/D",
    "500 mS/D", "200 mS/D", "100 mS/D", "50 mS/D",  "20 mS/D",  "10 mS/D", "5 mS/D",
    "2 mS/D",   "1 mS/D",   "500 uS/D", "200 uS/D", "100 uS/D", "50 uS/D"};

int32_t DelayTicksOf(float seconds) {
    // The small addend keeps binary rounding from losing a tick (1 s must give 4000).
    return static_cast<int32_t>(seconds / 0.00025 + 0.00012) & 0xFFFF;
}

// With a full scale of 30000 mV, 256 counts and probe X1 the result is 30000 / 500 / 256 =
// 0.234375 V.
float VoltsPerCount(const ChannelSettings& channel, int32_t fullScaleCounts) {
    if (channel.vdivIndex < 0 || channel.vdivIndex >= kFullScaleSteps || channel.probeIndex < 0 ||
        channel.probeIndex >= kProbeCount || fullScaleCounts <= 0) {
        return 0.0f;
    }
    const float fullScaleMv = static_cast<float>(channel.fullScaleMv[channel.vdivIndex]);
    const float probe = static_cast<float>(channel.probeFactors[channel.probeIndex]);
    return fullScaleMv / 500.0f / static_cast<float>(fullScaleCounts) * probe;
}

CountVolts CountVoltsOf(const ChannelSettings& channel) {
    constexpr float kFullScaleToVoltsPerCount = 1.0f / 500.0f / 256.0f;
    // A gain of 0 counts as 1, since multiplying by it would flatten every reading to the offset.
    const float gain = channel.gain == 0.0f ? 1.0f : channel.gain;
    float fullScale = 0;
    if (channel.vdivIndex >= 0 && channel.vdivIndex < kFullScaleSteps) {
        fullScale =
            static_cast<float>(channel.fullScaleMv[static_cast<std::size_t>(channel.vdivIndex)]);
    }
    float probe = 0;
    if (channel.probeIndex >= 0 && channel.probeIndex < kProbeCount) {
        probe =
            static_cast<float>(channel.probeFactors[static_cast<std::size_t>(channel.probeIndex)]);
    }
    // The probe factor is returned separately and is not yet part of the volts per count, unlike
    // in VoltsPerCount.
    return {fullScale * kFullScaleToVoltsPerCount * gain,
            channel.offsetVolts + channel.offsetCorrection, probe};
}

float SecondsPerSample(const SweepSettings& sweep) {
    // An interval of 2000000 ns gives 0.002 s.
    return static_cast<float>(sweep.sampleIntervalNs) / 1e9f;
}

int LocationLimit(int32_t recordLength) {
    // A record shorter than one screen would give a negative limit, so 0 is the lowest result.
    return std::max(0, recordLength / kSamplesPerDivision - kDivisionsOnScreen);
}

} // namespace core
