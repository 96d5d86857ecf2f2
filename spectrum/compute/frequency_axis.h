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

// Builds the logarithmic mapping of binCount bins (2 or more) below nyquist: binToPoint gets
// binCount entries, pointX up to pointCapacity positions (at most 511 each, strictly rising
// from the second point on). Bins are placed at df/2, 3df/2, ... but never below axisLow; the
// arithmetic is single precision, the logarithm double. Returns the number of points.
int buildLogMapping(float nyquist, float axisLow, int binCount, int16_t* binToPoint,
                    int16_t* pointX, int pointCapacity);

} // namespace spectrum
