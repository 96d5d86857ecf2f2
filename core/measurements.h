#pragma once
// The readings of one channel of one sweep, and how they are measured.

#include "core/settings.h"

#include <array>
#include <cstdint>
#include <span>

namespace core {

// The half-width of the band about the mean that a crossing must leave before it counts, in
// percent of the peak-to-peak (at least one count): wide enough that noise on the input does not
// cross back. The noise is in volts, so in counts it grows with the sensitivity as the swing
// does; a share of the swing holds at every V/div and for every converter.
inline constexpr int32_t kCrossingBandPercent = 20;

struct Measurements {
    int16_t channel = 0;
    float vrms = 0;
    float vdc = 0;
    float vpp = 0;
    float vpk = 0;
    float vmin = 0;
    float vdb = 0;
    float period = 0;
    float frequency = 0;
    float refImpedance = 600;
    int16_t sampleCount = 500;

    // Measures `samples` (the channel's whole sample array) with the sweep and channel
    // settings it was captured with. Writes every reading.
    void Measure(std::span<const int16_t> samples, const SweepSettings& sweep,
                 const ChannelSettings& settings, int32_t fullScaleCounts);
};

// Records come in pairs, one for channel 0 and one for channel 1.
using MeasurementPair = std::array<Measurements, 2>;
MeasurementPair NewMeasurementPair();

} // namespace core
