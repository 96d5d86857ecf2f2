#pragma once
// The frequency axis of the spectrum plot: its limits, and on the logarithmic axis (four
// decades of 128 positions) the display point of every bin.

#include <cstdint>

namespace spectrum {

inline constexpr int kDecadeWidth = 128;
inline constexpr int kLogAxisWidth = 4 * kDecadeWidth; // 512 positions, 0 ... 511

struct FrequencyAxis {
    float nyquist = 0.0f;  // Hz, frequency of the top of the bin range
    float axisHigh = 0.0f; // Hz at the right edge of the plot
    float axisLow = 0.0f;  // Hz at the left edge
};

// Linear axis: 0 ... nyquist. Logarithmic axis: four decades up to the smallest power of ten
// (from 1 Hz) not below nyquist. A sample interval below 1 ns (a malformed document) is taken
// as 1 ns rather than dividing by zero.
FrequencyAxis frequencyAxis(int32_t sampleIntervalNs, bool logAxis);

// Display points of the logarithmic axis: the positions left of the plot (bins below axisLow)
// and the 512 on it. Below axisLow lie fewer than binCount / 1000 + 1 bins.
inline constexpr int kLogPointCapacity = kLogAxisWidth + 8;

// Builds the logarithmic mapping of binCount bins (1 or more) below nyquist: binToPoint gets
// binCount entries, pointX up to pointCapacity positions, strictly rising, at most 511. Bin i
// sits at its own frequency (i + 1/2) df, at floor(128 log10(f / axisLow)); bins below axisLow
// get negative positions, left of the plot. Returns the number of points.
int buildLogMapping(float nyquist, float axisLow, int binCount, int16_t* binToPoint,
                    int16_t* pointX, int pointCapacity);

} // namespace spectrum
