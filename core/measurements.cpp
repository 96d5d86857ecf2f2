#include "core/measurements.h"

#include "core/units.h"

#include <algorithm>
#include <cmath>

namespace core {

namespace {

struct Moments {
    int32_t sum = 0;
    float sumSquares = 0; // squares are formed as integers, accumulated in single precision
};

Moments SumOver(std::span<const int16_t> window) {
    Moments m;
    for (const int16_t s : window) {
        m.sum += s;
        m.sumSquares += static_cast<float>(int32_t{s} * int32_t{s});
    }
    return m;
}

float Mean(const Moments& m, int32_t n) {
    return static_cast<float>(m.sum) / static_cast<float>(n);
}

float Rms(const Moments& m, int32_t n) {
    return static_cast<float>(std::sqrt(static_cast<double>(m.sumSquares / static_cast<float>(n))));
}

struct Crossings {
    int count = 0;
    int first = 0; // 0 means none yet: position 0 can never be a crossing
    int last = 0;
    int previous = 0;
};

// Crossings of the integer mean, walking from the first sample that differs from it.
Crossings FindCrossings(std::span<const int16_t> window, int32_t mean) {
    Crossings c;
    const int n = static_cast<int>(window.size());
    int i = 1;
    while (i < n && window[i] == mean) {
        ++i;
    }
    bool below = window[0] < mean;
    for (; i < n; ++i) {
        const bool crossed = below ? window[i] >= mean : window[i] < mean;
        if (!crossed) {
            continue;
        }
        below = !below;
        c.previous = c.last;
        c.last = i;
        ++c.count;
        if (c.first == 0) {
            c.first = i;
        }
    }
    return c;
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
        const Moments all = SumOver(window);
        maximum = -32767;
        minimum = 32767;
        for (const int16_t s : window) {
            maximum = std::max<int32_t>(maximum, s);
            minimum = std::min<int32_t>(minimum, s);
        }
        mean = Mean(all, n);
        rms = Rms(all, n);
        const int32_t integerMean = all.sum / n;

        if (maximum - minimum > 8) {
            Crossings c = FindCrossings(window, integerMean);
            if (c.count == 2) {
                periodSamples = static_cast<float>(c.last - c.first);
            } else if (c.count >= 3) {
                int halfPeriods = c.count - 1;
                if (halfPeriods % 2 != 0) {
                    c.last = c.previous; // end on a crossing of the same direction as the first
                    --halfPeriods;
                }
                const int wholePeriods = halfPeriods / 2;
                periodSamples =
                    static_cast<float>(c.last - c.first) / static_cast<float>(wholePeriods);
                frequencyPerSample = 1.0f / periodSamples;
                const int span = c.last - c.first;
                if (span > 200) {
                    // Over whole periods only, so a part period does not bias mean and RMS.
                    const Moments whole = SumOver(window.subspan(c.first, span));
                    mean = Mean(whole, span);
                    rms = Rms(whole, span);
                }
            }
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
