// Period and frequency of sweeps as the emulated digitiser captures them: its seeded noise, its
// converter and its clipping, on a virtual clock, free running as with the trigger off. Every
// sweep of every row must read within 1 %.

#include "../digitiser/rig.h"
#include "core/measurements.h"

#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using digitiser::test::kUs;
using digitiser::test::Rig;

constexpr int kSweeps = 30;
constexpr uint16_t kRecord = 500;

struct Row {
    const char* shape;
    double hz;
    int sampleUs; // the sample period of a block rate the user would pick for it
    double amplitudeV;
    double noiseV;
    int range; // 1: 5 V/div ... 4: 500 mV/div
};

std::string NameOf(const Row& r) {
    char text[128];
    std::snprintf(text, sizeof text, "%s %g Hz of %g V at %d us, noise %g V, range %d", r.shape,
                  r.hz, r.amplitudeV, r.sampleUs, r.noiseV, r.range);
    return text;
}

// The worst relative error of period and of frequency over the row's sweeps.
struct Worst {
    double period = 0;
    double frequency = 0;
};

Worst MeasureRow(const Row& r) {
    char inputs[128];
    std::snprintf(inputs, sizeof inputs, "ch1=%s:%g:%g:0.25,ch2=dc:0,noise=%g", r.shape, r.hz,
                  r.amplitudeV, r.noiseV);
    Rig rig(inputs);
    rig.host.frontEnd(static_cast<uint8_t>(0x08 | r.range)); // channel 1 DC coupled
    rig.host.blockRate(static_cast<uint8_t>(r.sampleUs));
    rig.host.count(kRecord);
    rig.host.trigger(0);

    core::SweepSettings sweep;
    sweep.recordLength = kRecord;
    sweep.sampleIntervalNs = r.sampleUs * 1000;
    core::ChannelSettings channel;
    channel.vdivIndex = static_cast<int16_t>(r.range);
    channel.coupling = 1;

    Worst worst;
    std::vector<int16_t> samples(kRecord);
    for (int k = 0; k < kSweeps; ++k) {
        // A hold between sweeps that is no whole number of periods, so each sweep starts at
        // another phase.
        rig.clock.advance(13000 * kUs + k * 1370 * kUs);
        rig.host.arm(false, 0, 0);
        while (rig.host.busy() == 16) {
            rig.clock.advance(500 * kUs);
        }
        rig.host.fetch();
        const auto pairs = rig.host.uploadBlock(kRecord);
        for (size_t i = 0; i < kRecord; ++i) {
            samples[i] = static_cast<int16_t>(pairs[i][0] - 128);
        }
        core::Measurements m;
        m.Measure(samples, sweep, channel, 256);
        worst.period = std::max(worst.period, std::fabs(m.period * r.hz - 1));
        worst.frequency = std::max(worst.frequency, std::fabs(m.frequency / r.hz - 1));
    }
    return worst;
}

struct Rate {
    double hz;
    int sampleUs;
};
// 10, 12.5, 6.5 and 7 periods in a record of 500 samples: 10, 5 and 0.5 ms/div, 100 us/div.
constexpr Rate kRates[] = {{100, 200}, {250, 100}, {1300, 10}, {7000, 2}};
constexpr const char* kShapes[] = {"sine", "triangle", "square", "saw"};

// Every shape, rate and noise on three V/div for a 5 V amplitude: 5 V/div, 2 V/div, and 1 V/div,
// where the converter clips it.
TEST(MeasurementsNoiseTest, PeriodAndFrequencyWithinOnePercentInEverySweep) {
    for (const char* shape : kShapes) {
        for (const Rate& rate : kRates) {
            for (const double noise : {0.0, 0.05, 0.2}) {
                for (const int range : {1, 2, 3}) {
                    const Row row{shape, rate.hz, rate.sampleUs, 5.0, noise, range};
                    const Worst w = MeasureRow(row);
                    EXPECT_LE(std::max(w.period, w.frequency), 0.01)
                        << NameOf(row) << ": worst period error " << 100 * w.period
                        << " %, worst frequency error " << 100 * w.frequency << " %";
                }
            }
        }
    }
}

// Noise of a tenth of the amplitude: no crossing is added, and what is left is how far the noise
// moves the first sample that reaches the mean, a few samples at either end of the span.
TEST(MeasurementsNoiseTest, NoiseOfATenthOfTheAmplitudeAddsNoCrossing) {
    for (const char* shape : kShapes) {
        for (const Rate& rate : kRates) {
            for (const int range : {2, 3, 4}) {
                const Row row{shape, rate.hz, rate.sampleUs, 2.0, 0.2, range};
                const Worst w = MeasureRow(row);
                EXPECT_LE(std::max(w.period, w.frequency), 0.025)
                    << NameOf(row) << ": worst period error " << 100 * w.period
                    << " %, worst frequency error " << 100 * w.frequency << " %";
            }
        }
    }
}

} // namespace
