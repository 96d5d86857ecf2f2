// Waveform measurements: levels, the crossing analysis, the dB scale and the window.

#include "core/measurements.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <vector>

namespace {

constexpr float kVoltsPerCount = 0.234375f; // 10 V/div, probe X1, 256 counts

struct Meter {
    Meter() { sweep.sampleIntervalNs = 200000; } // 10 ms/div
    core::SweepSettings sweep;                   // 500 samples
    core::ChannelSettings channel;               // 10 V/div, X1
    core::Measurements Measure(const std::vector<int16_t>& samples) {
        core::Measurements m;
        m.Measure(samples, sweep, channel, 256);
        return m;
    }
};

std::vector<int16_t> Sine(int n, double samplesPerPeriod, double amplitude) {
    std::vector<int16_t> s(n);
    for (int i = 0; i < n; ++i) {
        s[i] = static_cast<int16_t>(
            std::lround(amplitude * std::sin(2 * std::numbers::pi * i / samplesPerPeriod)));
    }
    return s;
}

// Runs of constant levels: {length, level}, ...
std::vector<int16_t> Steps(std::initializer_list<std::pair<int, int16_t>> runs) {
    std::vector<int16_t> s;
    for (const auto& [length, level] : runs) {
        s.insert(s.end(), length, level);
    }
    return s;
}

TEST(MeasurementsTest, ConstantInputGivesLevelsButNoSwingOrPeriod) {
    struct Case {
        int16_t sample;
        float offset;
    };
    for (const Case c : {Case{50, 0.0f}, Case{-50, 1.5f}, Case{0, -2.0f}}) {
        Meter meter;
        meter.channel.offsetVolts = c.offset;
        const auto m = meter.Measure(std::vector<int16_t>(500, c.sample));
        const float level = c.sample * kVoltsPerCount + c.offset;
        EXPECT_FLOAT_EQ(m.vdc, level) << c.sample;
        EXPECT_FLOAT_EQ(m.vpk, level) << c.sample;
        EXPECT_FLOAT_EQ(m.vmin, level) << c.sample;
        EXPECT_FLOAT_EQ(m.vrms, std::abs(c.sample) * kVoltsPerCount + c.offset) << c.sample;
        EXPECT_FLOAT_EQ(m.vpp, c.offset) << c.sample;
        EXPECT_EQ(m.period, 0.0f);
        EXPECT_EQ(m.frequency, 0.0f);
        EXPECT_EQ(m.sampleCount, 500);
    }
}

TEST(MeasurementsTest, DecibelsAgainstOneMilliwattIn600Ohms) {
    Meter meter;
    EXPECT_NEAR(meter.Measure(std::vector<int16_t>(500, 50)).vdb, 23.5961f, 1e-3);
    EXPECT_FLOAT_EQ(meter.Measure(std::vector<int16_t>(500, 0)).vdb, -280.0f);
    meter.channel.offsetVolts = -5.0f; // a negative reading is floored like zero
    EXPECT_FLOAT_EQ(meter.Measure(std::vector<int16_t>(500, 0)).vdb, -280.0f);
}

TEST(MeasurementsTest, SwingOfEightCountsIsNotAnalysedButNineIs) {
    struct Case {
        int16_t high;
        float period;
        float frequency;
    };
    for (const Case c : {Case{8, 0.0f, 0.0f}, Case{9, 0.02f, 50.0f}}) {
        Meter meter;
        std::vector<int16_t> square;
        for (int k = 0; k < 5; ++k) {
            const auto cycle = Steps({{50, 0}, {50, c.high}});
            square.insert(square.end(), cycle.begin(), cycle.end());
        }
        const auto m = meter.Measure(square);
        EXPECT_NEAR(m.period, c.period, 1e-7) << c.high;
        EXPECT_NEAR(m.frequency, c.frequency, 1e-3) << c.high;
    }
}

TEST(MeasurementsTest, SineOfFourPeriodsGivesPeriodFrequencyAndRmsOverWholePeriods) {
    Meter meter;
    const auto m = meter.Measure(Sine(500, 125, 100));
    EXPECT_NEAR(m.period, 0.025f, 1e-7);
    EXPECT_NEAR(m.frequency, 40.0f, 1e-3);
    EXPECT_NEAR(m.vrms, 100 / std::sqrt(2.0f) * kVoltsPerCount, 0.05f);
    EXPECT_NEAR(m.vdc, 0.0f, 0.01f);
    EXPECT_FLOAT_EQ(m.vpk, 100 * kVoltsPerCount);
    EXPECT_FLOAT_EQ(m.vpp, 200 * kVoltsPerCount);
}

TEST(MeasurementsTest, MeanIsTakenOverWholePeriodsNotThePartPeriodAtTheEnd) {
    Meter meter;
    // 3.125 periods: over the whole record the extra part lobe would lift the mean by ~0.35 V.
    const auto m = meter.Measure(Sine(500, 160, 100));
    EXPECT_NEAR(m.period, 160 * 0.0002f, 1e-6);
    EXPECT_NEAR(m.vdc, 0.0f, 0.05f);
}

// Two crossings are one edge each way: no period can be read from them, and the distance between
// them is no period either (a record holding one half cycle would read it as one).
TEST(MeasurementsTest, TwoCrossingsGiveNoPeriodOrFrequency) {
    Meter meter;
    std::vector<int16_t> halfCycle(500);
    for (int i = 0; i < 500; ++i) {
        halfCycle[i] =
            static_cast<int16_t>(std::lround(100 * std::sin(std::numbers::pi * i / 500)));
    }
    for (const auto& samples : {Steps({{100, -50}, {200, 50}, {200, -50}}), halfCycle}) {
        const auto m = meter.Measure(samples);
        EXPECT_EQ(m.period, 0.0f);
        EXPECT_EQ(m.frequency, 0.0f);
    }
}

TEST(MeasurementsTest, OddHalfPeriodsEndOnThePreviousCrossing) {
    Meter meter;
    // Crossings at 50, 150, 250 and 350: the last half period is dropped, one period of 200.
    const auto m = meter.Measure(Steps({{50, -40}, {100, 40}, {100, -40}, {100, 40}, {150, -40}}));
    EXPECT_NEAR(m.period, 200 * 0.0002f, 1e-7);
    EXPECT_NEAR(m.frequency, 25.0f, 1e-3);
    // A span of exactly 200 samples is not enough to recompute: the mean is the record's.
    EXPECT_FLOAT_EQ(m.vdc, -8 * kVoltsPerCount);
}

// Crossings of the integer mean where samples sit exactly on it, the first one included, and
// where a negative mean is cut toward zero; and the band about the mean, a fifth of the
// peak-to-peak, that a crossing must leave on the far side before it counts, while it lies at
// the first sample that reached the mean. 200 us per sample; positions in the comments.
TEST(MeasurementsTest, CrossingsOfTheIntegerMean) {
    struct Case {
        const char* name;
        std::vector<int16_t> samples; // 500
        float period;                 // s
        float frequency;              // Hz
        float vdc;
        float vrms;
    };
    std::vector<int16_t> ramp = Steps({{100, -40}});
    for (int k = 0; k < 40; ++k) {
        ramp.push_back(static_cast<int16_t>(-40 + 2 * k));
    }
    const auto tail = Steps({{110, 40}, {100, -40}, {100, 40}, {50, -40}});
    ramp.insert(ramp.end(), tail.begin(), tail.end());
    const Case cases[] = {
        // Mean 0. From below, reaching the mean is a crossing (100); from above, only going
        // under it is (400, not 300). Two crossings: no period.
        {"samples at the mean, two crossings",
         Steps({{100, -10}, {100, 0}, {100, 20}, {100, 0}, {100, -10}}), 0.0f, 0.0f, 0.0f,
         2.5674495f},
        // Mean 0. Crossings at 100, 400 and 450: one period of 350 samples, over which the
        // mean (1.43 counts) and the RMS are taken.
        {"samples at the mean, three crossings",
         Steps({{100, -10}, {100, 0}, {100, 10}, {100, 0}, {50, -10}, {50, 10}}), 350 * 0.0002f,
         14.285714f, 0.33482143f, 1.5343445f},
        // Mean 0. A first sample on the mean counts as above: the drop at 50 is a crossing,
        // then 150 and 300; one period of 250, over which the mean is 8 counts.
        {"first sample at the mean", Steps({{50, 0}, {100, -10}, {150, 20}, {200, -10}}),
         250 * 0.0002f, 20.0f, 1.875f, 3.9218439f},
        // Mean 0. The first sample is below; the samples on the mean after it are skipped,
        // so the first crossing is at 100, not at 1. Crossings at 100, 200 and 300.
        {"samples at the mean after the first are skipped",
         Steps({{1, -200}, {99, 0}, {100, 101}, {100, -200}, {100, 101}, {100, 0}}), 200 * 0.0002f,
         25.0f, 0.0f, 25.845516f},
        // Mean -1.944 counts, cut to -1 (not -2): the -2 at 100 is below it. Crossings at 100,
        // 200, 300 and 400; the odd last half period is dropped.
        {"negative mean cut toward zero",
         Steps({{100, 20}, {1, -2}, {99, -30}, {100, 20}, {100, -30}, {100, 10}}), 200 * 0.0002f,
         25.0f, -0.455625f, 5.4373384f},
        // Mean -8, band 16. The chatter at 100..103 crosses the mean four times and the band
        // not at all (-24 is on its edge, still inside): crossings at 100, 200, 300 and 400, one
        // period of 200.
        {"chatter about the mean",
         Steps({{100, -40},
                {1, -7},
                {1, -24},
                {1, -7},
                {1, -24},
                {96, 40},
                {100, -40},
                {100, 40},
                {100, -40}}),
         200 * 0.0002f, 25.0f, -1.9790625f, 9.3447755f},
        // Mean -6, band 16. The run of 10 at 100 reaches the mean and the band's edge, but not
        // beyond, and falls back under the band: no crossing. Crossings at 200, 300 and 400.
        {"a visit to the mean that turns back",
         Steps({{100, -40}, {20, 10}, {80, -40}, {100, 40}, {100, -40}, {100, 40}}), 200 * 0.0002f,
         25.0f, -1.40625f, 9.1975392f},
        // Mean -3, band 16. The ramp reaches the mean at 119 and leaves the band at 127: the
        // crossing lies at 119. Crossings at 119, 250, 350 and 450: one period of 231, over
        // which mean and RMS are taken.
        {"a slow edge lies where it reaches the mean", ramp, 231 * 0.0002f, 1 / (231 * 0.0002f),
         0.78936688f, 9.0692324f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.samples.size(), 500u);
        Meter meter;
        const auto m = meter.Measure(c.samples);
        EXPECT_NEAR(m.period, c.period, 1e-7);
        EXPECT_NEAR(m.frequency, c.frequency, 1e-3);
        EXPECT_NEAR(m.vdc, c.vdc, 1e-5);
        EXPECT_NEAR(m.vrms, c.vrms, 1e-5);
    }
}

TEST(MeasurementsTest, WindowStartsAtTheLocationAndEndsWithTheRecord) {
    Meter meter;
    meter.sweep.recordLength = 1000;
    meter.sweep.location = 10;
    // Exactly the record: a window of recordLength samples from sample 500 would read past it.
    auto samples = Steps({{500, 100}, {500, 20}});
    const auto m = meter.Measure(samples);
    EXPECT_EQ(m.sampleCount, 500);
    EXPECT_FLOAT_EQ(m.vpk, 20 * kVoltsPerCount);
    EXPECT_FLOAT_EQ(m.vdc, 20 * kVoltsPerCount);

    // Samples past the record in a larger array are not measured either.
    samples.resize(2000, 1000);
    EXPECT_FLOAT_EQ(meter.Measure(samples).vpk, 20 * kVoltsPerCount);
}

TEST(MeasurementsTest, ScalingFollowsRangeProbeAndRate) {
    Meter meter;
    meter.channel.vdivIndex = 3;  // 3000 mV full scale
    meter.channel.probeIndex = 1; // X10
    meter.sweep.sampleIntervalNs = 1000;
    const auto m = meter.Measure(Sine(500, 125, 100));
    const float voltsPerCount = 3000.0f / 500 / 256 * 10;
    EXPECT_FLOAT_EQ(m.vpk, 100 * voltsPerCount);
    EXPECT_NEAR(m.period, 125e-6f, 1e-10);
    EXPECT_NEAR(m.frequency, 8000.0f, 0.1f);
}

} // namespace
