// The acquisition step at its worst: every step completes a 16384-sample record at once (a
// block reported ready), measures both channels and, with logging on, writes the log record.
// Reported as a fraction of the 55 ms step period (goal: at most 10 %), with logging off
// beside it to show the log record's share.

#include "core/acquisition_cycle.h"
#include "core/program_state.h"
#include "core/quivex_doc.h"
#include "logging/log_writer.h"
#include "ratio_reporter.h"
#include "support/temp_dir.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr int32_t kRecordLength = 16384;
constexpr double kStepPeriodUs = 55000.0;

// A driver that has a full block ready at every check: 8-bit counts, as the digitiser gives.
struct BlockDriver {
    static std::vector<int16_t>& Samples(int channel) {
        static std::vector<int16_t> samples[2];
        return samples[channel];
    }
    static void Fill() {
        std::mt19937 rng(7);
        std::uniform_int_distribution<int> noise(-3, 3);
        for (int c = 0; c < 2; ++c) {
            Samples(c).resize(kRecordLength);
            for (int32_t i = 0; i < kRecordLength; ++i) {
                const double sine = 100 * std::sin(2 * M_PI * i / (500.0 + 300 * c));
                Samples(c)[i] = static_cast<int16_t>(
                    std::clamp(static_cast<int>(sine) + noise(rng), -128, 127));
            }
        }
    }
    static int32_t Trigcapdly(int32_t) { return 0; }
    static int32_t ChkTrace() { return 2; }
    static uint32_t ReadSamples(int16_t* ch1, int16_t* ch2, uint32_t maxPairs) {
        const uint32_t n = std::min<uint32_t>(maxPairs, kRecordLength);
        std::memcpy(ch1, Samples(0).data(), n * sizeof(int16_t));
        std::memcpy(ch2, Samples(1).data(), n * sizeof(int16_t));
        return n;
    }
    static core::DriverApi Api() {
        Fill();
        core::DriverApi api;
        api.trigcapdly = Trigcapdly;
        api.chk_trace = ChkTrace;
        api.read_samples = ReadSamples;
        return api;
    }
};

void RunSteps(benchmark::State& state, bool logging) {
    testsupport::TempDir dir;
    const core::DriverApi api = BlockDriver::Api();
    core::ProgramState program;
    core::CQuivexDoc live(program);
    live.OnNewDocument();
    live.channels[1].channel = 1;
    live.sweep.recordLength = kRecordLength;
    live.sweep.rateIndex = 19;
    live.sweep.sampleIntervalNs = 1000;
    logging::LogWriter writer(program);
    writer.loggingOn = logging ? 1 : 0;
    core::AcquisitionCycle cycle(program, api, &writer);
    int64_t completed = 0;
    for (auto _ : state) {
        // A fixed name (no digit in the extension) so the run does not fill the disk.
        writer.logFileName = dir / "sweep.log";
        cycle.AcquisitionStep();
        completed += program.sweepComplete;
    }
    if (completed != static_cast<int64_t>(state.iterations())) {
        state.SkipWithError("a step did not complete a sweep");
    }
}

void BM_StepLoggingOn(benchmark::State& state) {
    RunSteps(state, true);
}

void BM_StepLoggingOff(benchmark::State& state) {
    RunSteps(state, false);
}

BENCHMARK(BM_StepLoggingOn)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepLoggingOff)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchsupport::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double on = reporter.At("BM_StepLoggingOn");
    const double off = reporter.At("BM_StepLoggingOff");
    if (on > 0) {
        std::printf("\nWorst acquisition step against the 55 ms period (goal <= 10 %%):\n");
        std::printf("  logging on  %8.0f us = %5.2f %%\n", on, 100 * on / kStepPeriodUs);
        if (off > 0) {
            std::printf("  logging off %8.0f us = %5.2f %%\n", off, 100 * off / kStepPeriodUs);
        }
    }
    benchmark::Shutdown();
    return 0;
}
