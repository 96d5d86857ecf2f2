// The measurements of both channels of the largest record (16384 samples at the fastest rate),
// ours against the plain walk they replace (tests/core/support/plain_measurements.h): one pass
// for sum and sum of squares, one for the extremes, the crossing walk, a second pass over the
// whole periods. Both are first checked to give the same readings bit for bit.

#include "core/measurements.h"
#include "ratio_reporter.h"
#include "support/plain_measurements.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <bit>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr int32_t kRecordLength = 16384;

struct Record {
    std::vector<int16_t> samples[2];
    core::SweepSettings sweep;
    core::ChannelSettings channels[2];

    // 8-bit counts as the digitiser gives them: a noisy sine of 40 periods on channel 1, a
    // noisy square of 25 periods on channel 2.
    Record() {
        sweep.recordLength = kRecordLength;
        sweep.rateIndex = 19;
        sweep.sampleIntervalNs = 1000;
        std::mt19937 rng(5);
        std::uniform_int_distribution<int> noise(-2, 2);
        for (int c = 0; c < 2; ++c) {
            samples[c].resize(32766);
            channels[c].vdivIndex = static_cast<int16_t>(3 + c);
            for (int32_t i = 0; i < kRecordLength; ++i) {
                const double phase = 2 * M_PI * i / (c == 0 ? 409.6 : 655.36);
                const double wave =
                    c == 0 ? 100 * std::sin(phase) : (std::sin(phase) >= 0 ? 60 : -60);
                samples[c][static_cast<std::size_t>(i)] = static_cast<int16_t>(
                    std::clamp(static_cast<int>(std::lround(wave)) + noise(rng), -128, 127));
            }
        }
    }
};

const Record& Shared() {
    static const Record record;
    return record;
}

void BM_Measure(benchmark::State& state) {
    const Record& r = Shared();
    core::MeasurementPair m = core::NewMeasurementPair();
    for (auto _ : state) {
        for (int c = 0; c < 2; ++c) {
            m[c].Measure(r.samples[c], r.sweep, r.channels[c], 256);
        }
        benchmark::DoNotOptimize(m);
    }
}

void BM_PlainWalk(benchmark::State& state) {
    const Record& r = Shared();
    core::MeasurementPair m = core::NewMeasurementPair();
    for (auto _ : state) {
        for (int c = 0; c < 2; ++c) {
            coretest::PlainMeasure(m[c], r.samples[c], r.sweep, r.channels[c], 256);
        }
        benchmark::DoNotOptimize(m);
    }
}

BENCHMARK(BM_Measure)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainWalk)->Unit(benchmark::kMicrosecond);

bool SameReadings() {
    const Record& r = Shared();
    for (int c = 0; c < 2; ++c) {
        core::Measurements ours;
        core::Measurements plain;
        ours.Measure(r.samples[c], r.sweep, r.channels[c], 256);
        coretest::PlainMeasure(plain, r.samples[c], r.sweep, r.channels[c], 256);
        const auto bits = [](const core::Measurements& m) {
            const float readings[] = {m.vrms, m.vdc, m.vpp,    m.vpk,
                                      m.vmin, m.vdb, m.period, m.frequency};
            std::vector<uint32_t> out;
            for (const float f : readings) {
                out.push_back(std::bit_cast<uint32_t>(f));
            }
            out.push_back(static_cast<uint32_t>(m.sampleCount));
            return out;
        };
        if (bits(ours) != bits(plain) || ours.frequency == 0) {
            std::printf("channel %d: the readings differ from the plain walk's (or show no "
                        "period)\n",
                        c + 1);
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    if (!SameReadings()) {
        return 1;
    }
    benchsupport::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ours = reporter.At("BM_Measure");
    const double plain = reporter.At("BM_PlainWalk");
    if (ours > 0 && plain > 0) {
        std::printf("\nBoth channels of a 16384-sample record: %.1f us, the plain walk %.1f us "
                    "(plain / ours = %.2f x), %.3f %% of the 55 ms period\n",
                    ours, plain, plain / ours, 100 * ours / 55000.0);
    }
    benchmark::Shutdown();
    return 0;
}
