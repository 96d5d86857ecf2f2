#pragma once
// Unit tables and the conversions between setting indices and physical units.

#include "core/settings.h"

#include <array>
#include <string_view>

namespace core {

inline constexpr int kSamplesPerDivision = 50;
inline constexpr int kDivisionsOnScreen = 10;
inline constexpr int kVdivSteps = 8;
inline constexpr int kRateSteps = 20;

// Labels of the dialog templates (before a device table replaces them).
extern const std::array<std::string_view, kVdivSteps> kVdivLabels;
extern const std::array<std::string_view, kProbeCount> kProbeLabels;
extern const std::array<std::string_view, kRateSteps> kRateDialogLabels;
extern const std::array<std::string_view, kRateSteps> kRateBarLabels;

// Volts per sample count of a channel: full scale spans 2 x FS over fullScaleCounts, times the
// probe factor. An index outside its table gives 0 rather than reading past the table.
float VoltsPerCount(const ChannelSettings& channel, int32_t fullScaleCounts);

// A channel's sample counts as the volts of the clipboard text and the exported files: 128
// counts are the full-scale value (whatever the device type) times the calibration gain, a gain
// of 0 counting as 1; then the offset is added and the probe factor applied, in single
// precision. An index outside its table gives a factor of 0.
struct CountVolts {
    float scale = 0;
    float offset = 0;
    float probe = 0;
    float operator()(int16_t count) const {
        return probe * (static_cast<float>(count) * scale + offset);
    }
};
CountVolts CountVoltsOf(const ChannelSettings& channel);

// A sweep's delay is below this many seconds (its ticks have 16 bits).
inline constexpr double kDelayLimitSeconds = 13.1;
// The delay in ticks of 0.25 ms that arms a sweep, for a delay of 0 up to the limit.
int32_t DelayTicksOf(float seconds);

// Seconds between two samples of a sweep.
float SecondsPerSample(const SweepSettings& sweep);

// Highest first displayed division for a record: the last ten divisions; never below 0.
int LocationLimit(int32_t recordLength);

} // namespace core
