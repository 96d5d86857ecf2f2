#include "spectrum/compute/frequency_axis.h"

#include <algorithm>
#include <cmath>

namespace spectrum {
namespace {

// Position of frequency f: floor(128 log10(f / axisLow)), negative below axisLow. Limited to
// the 16-bit range and to the last column, so a degenerate frequency (0, or one that rounding
// lifts past the top decade) neither overflows the cast nor leaves the plot on the right.
int16_t position(double f, double axisLow) {
    double x = std::floor(kDecadeWidth * std::log10(f / axisLow));
    if (!(x > -32768.0)) {
        x = -32768.0; // also NaN
    }
    return static_cast<int16_t>(std::min(x, double{kLogAxisWidth - 1}));
}

} // namespace

FrequencyAxis frequencyAxis(int32_t sampleIntervalNs, bool logAxis) {
    const int32_t ns = std::max<int32_t>(sampleIntervalNs, 1);
    FrequencyAxis axis;
    axis.nyquist = static_cast<float>(0.5 / (ns / 1e9));
    if (!logAxis) {
        axis.axisHigh = axis.nyquist;
        axis.axisLow = 0.0f;
        return axis;
    }
    float high = 1.0f;
    while (high < axis.nyquist) {
        high *= 10.0f;
    }
    axis.axisHigh = high;
    axis.axisLow = high / 10000.0f;
    return axis;
}

int buildLogMapping(float nyquist, float axisLow, int binCount, int16_t* binToPoint,
                    int16_t* pointX, int pointCapacity) {
    const double df = double{nyquist / static_cast<float>(binCount)};
    int last = -1;
    for (int i = 0; i < binCount; ++i) {
        // Each bin at its own frequency, never one carried over from its neighbour, so that a
        // bin below axisLow cannot move the ones above it.
        const int16_t p = position((i + 0.5) * df, double{axisLow});
        // A full table folds the remaining bins onto its last point.
        if (last < 0 || (p != pointX[last] && last + 1 < pointCapacity)) {
            ++last;
            pointX[last] = p;
        }
        binToPoint[i] = static_cast<int16_t>(last);
    }
    return last + 1;
}

} // namespace spectrum
