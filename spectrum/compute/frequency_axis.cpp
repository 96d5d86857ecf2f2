#include "spectrum/compute/frequency_axis.h"

#include <algorithm>
#include <cmath>

namespace spectrum {
namespace {

// Position of frequency f in decade d whose base is b: trunc(128 log10(f / b)) + 128 d.
// Limited to the 16-bit range and to the last column, so a degenerate frequency (0, or one that
// rounding lifts past the top decade) neither overflows the cast nor leaves the plot.
int16_t position(float f, float b, int d) {
    double x = kDecadeWidth * std::log10(double{f / b});
    if (!(x > -32768.0)) {
        x = -32768.0; // also NaN
    }
    x = std::min(x, double{kLogAxisWidth});
    const long p = static_cast<long>(std::trunc(x)) + long{kDecadeWidth} * d;
    return static_cast<int16_t>(std::clamp(p, -32768L, long{kLogAxisWidth - 1}));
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
    const float df = nyquist / static_cast<float>(binCount);
    float b = axisLow;
    int d = 0;
    float f = df / 2.0f;
    if (f < b) {
        f = b;
    } else {
        while (10.0f * b < f) {
            b *= 10.0f;
            ++d;
        }
    }
    pointX[0] = position(f, b, d);
    f = f + df;
    pointX[1] = position(f, b, d);
    binToPoint[0] = 0;
    binToPoint[1] = 1;
    int last = 1;
    for (int i = 2; i < binCount; ++i) {
        f = f + df;
        if (10.0f * b < f) {
            b *= 10.0f;
            ++d;
        }
        const int16_t p = position(f, b, d);
        // A full table folds the remaining bins onto its last point.
        if (p != pointX[last] && last + 1 < pointCapacity) {
            ++last;
            pointX[last] = p;
        }
        binToPoint[i] = static_cast<int16_t>(last);
    }
    return last + 1;
}

} // namespace spectrum
