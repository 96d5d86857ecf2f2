/*
 * Turns a window of raw converter counts into voltages, period, frequency and a decibel level,
 * staying in counts until the last lines scale to volts. The window's extremes and integer mean
 * steer the crossing walk, whose first and last crossings then bound the stretch for a second mean
 * and rms. Peak values still come from the full window. Sums of squares are kept in float, so the
 * order of additions and casts affects the last digits.
 */
#pragma once
// The measurements the plain way: one pass for sum and sum of squares, one for the extremes,
// the crossing walk with its below/above state, and a second pass over the whole periods.
// The equivalence test and the measurement benchmark hold the product's code to it.

#include "core/measurements.h"
#include "core/units.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace coretest {

// The caller must set m.refImpedance first, as it is read here. An empty window leaves the counts
// at zero: voltages equal the offset, frequency and period are 0.
inline void PlainMeasure(core::Measurements& m, std::span<const int16_t> samples,
                         const core::SweepSettings& sweep, const core::ChannelSettings& settings,
                         int32_t fullScaleCounts) {
    const int32_t recordEnd =
        std::clamp<int32_t>(sweep.recordLength, 0, static_cast<int32_t>(samples.size()));
    // Bounded by recordEnd, so a location beyond the record gives an empty window, not an invalid
    // subspan.
    const int32_t start =
        std::clamp<int32_t>(int32_t{sweep.location} * core::kSamplesPerDivision, 0, recordEnd);
    const std::span<const int16_t> w = samples.subspan(start, recordEnd - start);
    const int32_t n = static_cast<int32_t>(w.size());
    m.sampleCount = static_cast<int16_t>(n);
    const auto sums = [](std::span<const int16_t> part, int32_t& sum, float& squares) {
        sum = 0;
        squares = 0;
        for (const int16_t s : part) {
            sum += s;
            squares += static_cast<float>(int32_t{s} * int32_t{s});
        }
    };
    const auto rmsOf = [](float squares, int32_t count) {
        return static_cast<float>(
            std::sqrt(static_cast<double>(squares / static_cast<float>(count))));
    };
    float mean = 0, rms = 0, periodSamples = 0, perSample = 0;
    int32_t maximum = 0, minimum = 0;
    if (n > 0) {
        int32_t sum = 0;
        float squares = 0;
        sums(w, sum, squares);
        maximum = -32767;
        minimum = 32767;
        for (const int16_t s : w) {
            maximum = std::max<int32_t>(maximum, s);
            minimum = std::min<int32_t>(minimum, s);
        }
        mean = static_cast<float>(sum) / static_cast<float>(n);
        rms = rmsOf(squares, n);
        const int32_t integerMean = sum / n;
        // A swing of 8 counts or less gets no crossing search, so period and frequency stay 0.
        if (maximum - minimum > 8) {
            // A crossing lies at the first sample on the other side of the mean and counts once
            // the signal leaves the band on that side; leaving it on its own side drops it.
            const int32_t band =
                std::max<int32_t>(1, (maximum - minimum) * core::kCrossingBandPercent / 100);
            // Zero means "none yet" in first and reached; the walk starts at index 1, so no
            // crossing can have index 0.
            int count = 0, first = 0, last = 0, previous = 0, reached = 0;
            int i = 1;
            while (i < n && w[i] == integerMean) {
                ++i;
            }
            bool below = w[0] < integerMean;
            for (; i < n; ++i) {
                const int32_t s = w[i];
                // With mean 0 and band 5, the samples -20, 1, -2, 9 set reached at index 1, keep
                // it through -2, and confirm it at 9.
                if (reached == 0 && (below ? s >= integerMean : s < integerMean)) {
                    reached = i;
                }
                if (below ? s < integerMean - band : s > integerMean + band) {
                    reached = 0;
                } else if (below ? s > integerMean + band : s < integerMean - band) {
                    below = !below;
                    previous = last;
                    last = reached;
                    ++count;
                    if (first == 0) {
                        first = reached;
                    }
                    reached = 0;
                }
            }
            // Crossings alternate in direction, so three span one full period. With four, the last
            // is dropped: half goes from 3 to 2, again one period.
            if (count >= 3) {
                int half = count - 1;
                if (half % 2 != 0) {
                    last = previous;
                    --half;
                }
                periodSamples = static_cast<float>(last - first) / static_cast<float>(half / 2);
                perSample = 1.0f / periodSamples;
                const int span = last - first;
                // Shorter stretches keep the mean and rms of the full window.
                if (span > 200) {
                    sums(w.subspan(first, span), sum, squares);
                    mean = static_cast<float>(sum) / static_cast<float>(span);
                    rms = rmsOf(squares, span);
                }
            }
        }
    }
    const float secondsPerSample = core::SecondsPerSample(sweep);
    const float voltsPerCount = core::VoltsPerCount(settings, fullScaleCounts);
    const float offset = settings.offsetVolts;
    m.frequency = (perSample != 0 && secondsPerSample > 0) ? perSample / secondsPerSample : 0.0f;
    m.period = periodSamples * secondsPerSample;
    m.vrms = rms * voltsPerCount + offset;
    m.vpp = static_cast<float>(maximum - minimum) * voltsPerCount + offset;
    m.vpk = static_cast<float>(maximum) * voltsPerCount + offset;
    m.vmin = static_cast<float>(minimum) * voltsPerCount + offset;
    m.vdc = mean * voltsPerCount + offset;
    // The voltage that puts 1 mW into the reference impedance: 50 ohms gives about 0.224 V.
    const float reference =
        static_cast<float>(std::sqrt(static_cast<double>(m.refImpedance) * 0.001));
    float ratio = m.vrms / reference;
    // The negated test also catches NaN; the floor limits the result to -280 dB.
    if (!(ratio >= 1e-14f)) {
        ratio = 1e-14f;
    }
    m.vdb = 20.0f * static_cast<float>(std::log10(static_cast<double>(ratio)));
}

} // namespace coretest
