#include "core/measurements.h"

#include "core/units.h"

#include <algorithm>
#include <cmath>

namespace core {

namespace {

// Sum, maximum and minimum of the window in integer arithmetic: one pass that the compiler
// can vectorise.
struct Extremes {
    int32_t sum = 0;
    int32_t maximum = -32767;
    int32_t minimum = 32767;
};

Extremes ExtremesOf(std::span<const int16_t> window) {
    Extremes e;
    for (const int16_t s : window) {
        e.sum += s;
        e.maximum = std::max<int32_t>(e.maximum, s);
        e.minimum = std::min<int32_t>(e.minimum, s);
    }
    return e;
}

// The sum of squares: each square formed as an integer, accumulated in single precision in
// sample order. The order is part of the result, so it stays one chain of additions.
float SumOfSquares(std::span<const int16_t> window) {
    float sum = 0;
    for (const int16_t s : window) {
        sum += static_cast<float>(int32_t{s} * int32_t{s});
    }
    return sum;
}

float Rms(float sumSquares, int32_t n) {
    return static_cast<float>(std::sqrt(static_cast<double>(sumSquares / static_cast<float>(n))));
}

struct Crossings {
    int count = 0;
    int first = 0; // 0 means none: position 0 can never be a crossing
    int last = 0;
    int previous = 0; // the crossing before the last one; 0 with fewer than two
};

// The first index from `i` on whose sample meets `wanted`, or the window's size. Blocks of 16
// samples are tested at once, a test the compiler vectorises; the crossing walk spends nearly
// all its time in these searches.
template <class Wanted> int FindFrom(std::span<const int16_t> window, int i, Wanted wanted) {
    constexpr int kBlock = 16;
    const int n = static_cast<int>(window.size());
    while (i + kBlock <= n) {
        bool any = false;
        for (int k = 0; k < kBlock; ++k) {
            any |= wanted(window[i + k]);
        }
        if (any) {
            break;
        }
        i += kBlock;
    }
    while (i < n && !wanted(window[i])) {
        ++i;
    }
    return i;
}

// Crossings of the integer mean with a band of `band` counts either side of it. The walk starts
// at the first sample after the first one that differs from the mean, on the side the first
// sample gives (below when less than the mean). A crossing lies at the first sample on the
// other side (at or above the mean coming from below, under it coming from above), and counts
// once the signal has left the band on that other side. Leaving the band on its own side first
// drops it, so noise about the mean crosses nothing.
Crossings FindCrossings(std::span<const int16_t> window, int32_t mean, int32_t band) {
    Crossings c;
    const int n = static_cast<int>(window.size());
    int i = 1;
    while (i < n && window[i] == mean) {
        ++i;
    }
    const int32_t low = mean - band;
    const int32_t high = mean + band;
    bool below = window[0] < mean;
    while (i < n) {
        i = below ? FindFrom(window, i, [mean](int32_t s) { return s >= mean; })
                  : FindFrom(window, i, [mean](int32_t s) { return s < mean; });
        if (i >= n) {
            break;
        }
        const int reached = i;
        i = FindFrom(window, i, [low, high](int32_t s) { return s < low || s > high; });
        if (i >= n) {
            break;
        }
        if (below == (window[i] > high)) {
            c.previous = c.last;
            c.last = reached;
            if (c.first == 0) {
                c.first = reached;
            }
            ++c.count;
            below = !below;
        }
    }
    return c;
}

int32_t CrossingBand(int32_t peakToPeak) {
    return std::max<int32_t>(1, peakToPeak * kCrossingBandPercent / 100);
}

} // namespace

MeasurementPair NewMeasurementPair() {
    MeasurementPair pair;
    pair[0].channel = 0;
    pair[1].channel = 1;
    return pair;
}

void Measurements::Measure(std::span<const int16_t> samples, const SweepSettings& sweep,
                           const ChannelSettings& settings, int32_t fullScaleCounts) {
    // The window starts at the first displayed division and ends at the last sample of the
    // record (or of the array, if that is shorter), so it never reaches past the captured
    // record: with a location above 0 it covers fewer than recordLength samples.
    const int32_t recordEnd =
        std::clamp<int32_t>(sweep.recordLength, 0, static_cast<int32_t>(samples.size()));
    const int32_t start =
        std::clamp<int32_t>(int32_t{sweep.location} * kSamplesPerDivision, 0, recordEnd);
    const std::span<const int16_t> window = samples.subspan(start, recordEnd - start);
    const int32_t n = static_cast<int32_t>(window.size());
    sampleCount = static_cast<int16_t>(n);

    float mean = 0;
    float rms = 0;
    int32_t maximum = 0;
    int32_t minimum = 0;
    float periodSamples = 0;
    float frequencyPerSample = 0;

    if (n > 0) {
        const Extremes all = ExtremesOf(window);
        maximum = all.maximum;
        minimum = all.minimum;
        mean = static_cast<float>(all.sum) / static_cast<float>(n);
        const int32_t integerMean = all.sum / n;

        Crossings c;
        if (maximum - minimum > 8) {
            c = FindCrossings(window, integerMean, CrossingBand(maximum - minimum));
        }
        // Fewer than three crossings give no period: two are one edge each way, and how far
        // apart they lie depends on the wave's shape and where the record cut it.
        int spanStart = 0;
        int spanEnd = 0; // the whole periods between the first and the last used crossing
        if (c.count >= 3) {
            int halfPeriods = c.count - 1;
            if (halfPeriods % 2 != 0) {
                c.last = c.previous; // end on a crossing of the same direction as the first
                --halfPeriods;
            }
            const int wholePeriods = halfPeriods / 2;
            periodSamples = static_cast<float>(c.last - c.first) / static_cast<float>(wholePeriods);
            frequencyPerSample = 1.0f / periodSamples;
            if (c.last - c.first > 200) {
                spanStart = c.first;
                spanEnd = c.last;
            }
        }

        if (spanEnd > spanStart) {
            // Over whole periods only, so a part period does not bias mean and RMS; the whole
            // window's sum of squares is then not needed.
            const int span = spanEnd - spanStart;
            const std::span<const int16_t> whole = window.subspan(spanStart, span);
            int32_t spanSum = 0;
            for (const int16_t s : whole) {
                spanSum += s;
            }
            mean = static_cast<float>(spanSum) / static_cast<float>(span);
            rms = Rms(SumOfSquares(whole), span);
        } else {
            rms = Rms(SumOfSquares(window), n);
        }
    }

    const float secondsPerSample = SecondsPerSample(sweep);
    const float voltsPerCount = VoltsPerCount(settings, fullScaleCounts);
    const float offset = settings.offsetVolts;
    frequency = (frequencyPerSample != 0 && secondsPerSample > 0)
                    ? frequencyPerSample / secondsPerSample
                    : 0.0f;
    period = periodSamples * secondsPerSample;
    vrms = rms * voltsPerCount + offset;
    vpp = static_cast<float>(maximum - minimum) * voltsPerCount + offset;
    vpk = static_cast<float>(maximum) * voltsPerCount + offset;
    vmin = static_cast<float>(minimum) * voltsPerCount + offset;
    vdc = mean * voltsPerCount + offset;

    const float referenceVolts =
        static_cast<float>(std::sqrt(static_cast<double>(refImpedance) * 0.001));
    float ratio = vrms / referenceVolts;
    if (!(ratio >= 1e-14f)) {
        ratio = 1e-14f;
    }
    vdb = 20.0f * static_cast<float>(std::log10(static_cast<double>(ratio)));
}

} // namespace core
