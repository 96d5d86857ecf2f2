#pragma once
// The per-channel and sweep/trigger settings of a document. Every index equals the selection
// index of the matching list control.

#include <array>
#include <cstdint>

namespace core {

inline constexpr int kFullScaleSteps = 15;
inline constexpr int kProbeCount = 6;

struct ChannelSettings {
    int16_t channel = 0;   // 0 or 1
    int16_t position = 0;  // vertical position, -100..100
    float offsetVolts = 0; // added to every reading of the channel
    int16_t coupling = 0;  // 0 AC, 1 DC
    int16_t mode = 1;      // 0 OFF, 1 ON, 2 Invert, 3 ADD
    std::array<int16_t, kProbeCount> probeFactors{1, 10, 20, 100, 200, 1000};
    int16_t probeIndex = 0;               // index into probeFactors
    int16_t probeFactor = 1;              // the factor as a number; filled by the log reader
    int16_t rangeCount = kFullScaleSteps; // valid V/div steps; the device's count after start-up
    std::array<uint16_t, kFullScaleSteps> fullScaleMv{30000, 15000, 6000, 3000,
                                                      1500,  600,   300,  150};
    int16_t vdivIndex = 0;      // 0 is 10 V/div
    float gain = 0;             // calibration gain; 0 counts as 1
    float offsetCorrection = 0; // extra offset used by the log writer and the spectrum

    bool operator==(const ChannelSettings&) const = default;
};

struct SweepSettings {
    int16_t rateIndex = 12;      // 10 ms/div
    int32_t recordLength = 500;  // samples per channel per sweep
    int32_t maxRecordLength = 0; // the device's max_samples, set at start-up
    int32_t sampleIntervalNs = 2000000;
    float delaySeconds = 0;       // 0 <= d < 13.1
    int32_t spareValue = 0;       // kept only for configuration files
    int16_t triggerMode = 0;      // 0 None, 1 Rising Edge, 2 Falling Edge
    int16_t triggerSource = 0;    // 0 CH 1, 1 CH 2, 2 EXT
    int16_t triggerLevel = 0;     // percent of full scale, -100..100
    int16_t triggerModeLimit = 0; // the device's trig_mode_limit
    int16_t rateLimit = 0;        // the device's rate_count
    int32_t delayTicks = 0;       // delay in ticks of 0.25 ms, passed when arming
    uint32_t holdTime = 30;       // hold between sweeps; 60 units per acquisition step
    int16_t location = 0;         // first displayed division
    uint32_t spareFlag = 1;       // kept only for configuration files

    bool operator==(const SweepSettings&) const = default;
};

} // namespace core
