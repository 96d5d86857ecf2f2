// Writing one 16384-sample log record: our writer (fast formatting into one buffer, one
// write to a temporary file, rename) against a plain fprintf loop writing the same bytes to
// the file directly, measured in the same run. The two files are compared byte for byte first.
// Also shown: formatting alone, and the writer with a data sync before the rename.

#include "logging/log_record.h"
#include "logging/log_writer.h"
#include "largest_record.h"
#include "ratio_reporter.h"
#include "support/documents.h"
#include "support/printf_record.h"
#include "support/temp_dir.h"

#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

using loggingbench::kRecordLength;

// The largest record (largest_record.h).
struct Fixture {
    testsupport::TempDir dir;
    loggingtest::LiveDocument live;

    Fixture() {
        loggingbench::FillLargestRecord(live);
    }
};

// Built on the first call, which SameBytes makes before any timing, so filling the record is never
// part of a measured loop. All sides then work from this one record and directory.
Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

void PrintfToFile(const std::string& path) {
    Fixture& f = Shared();
    // Mode "w" truncates, so repeated iterations rewrite one file instead of growing it.
    std::FILE* file = std::fopen(path.c_str(), "w");
    loggingtest::PrintfRecord(file, *f.live, f.live.state.liveMeasurements,
                              f.live.state.fullScaleCounts);
    // Closing flushes what stdio still buffers, so the timed loop pays for handing over the whole
    // record, not just for formatting it.
    std::fclose(file);
}

void BM_FprintfLoop(benchmark::State& state) {
    const std::string path = Shared().dir / "printf.txt";
    for (auto _ : state) {
        PrintfToFile(path);
    }
}

void RunWriter(benchmark::State& state, bool sync) {
    Fixture& f = Shared();
    // The sync flag is the only difference between the two writer benchmarks, so the gap between
    // their times is the cost of the sync.
    logging::LogWriter writer(f.live.state, {.syncBeforeRename = sync, .write = nullptr});
    for (auto _ : state) {
        // Setting the name counts in the writer's time, whereas BM_FprintfLoop builds its path
        // once, before its loop.
        writer.logFileName = f.dir / "writer.txt"; // no digit in the extension: same file
        if (writer.WriteRecord() != logging::LogWriteResult::kWritten) {
            state.SkipWithError("the writer failed");
            // SkipWithError only marks the run as failed; the function has to leave the loop
            // itself.
            return;
        }
    }
}

void BM_LogWriter(benchmark::State& state) {
    RunWriter(state, false);
}

void BM_LogWriterSynced(benchmark::State& state) {
    RunWriter(state, true);
}

void BM_FormatOnly(benchmark::State& state) {
    Fixture& f = Shared();
    // Declared outside the loop so that its storage can be reused from one record to the next.
    std::string out;
    for (auto _ : state) {
        logging::FormatLogRecord(*f.live, f.live.state.liveMeasurements,
                                 f.live.state.fullScaleCounts, out);
        benchmark::DoNotOptimize(out.data());
    }
}

BENCHMARK(BM_FprintfLoop)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LogWriter)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LogWriterSynced)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FormatOnly)->Unit(benchmark::kMicrosecond);

// Writes the record once by each route and compares the files read back. It uses the same two file
// names as the timed loops, so those replace existing files from their first iteration on.
bool SameBytes() {
    Fixture& f = Shared();
    PrintfToFile(f.dir / "printf.txt");
    logging::LogWriter writer(f.live.state);
    writer.logFileName = f.dir / "writer.txt";
    if (writer.WriteRecord() != logging::LogWriteResult::kWritten) {
        return false;
    }
    const std::string ours = testsupport::ReadFile(f.dir / "writer.txt");
    const std::string reference = testsupport::ReadFile(f.dir / "printf.txt");
    std::printf("record: %zu bytes, %s the fprintf loop's\n", ours.size(),
                ours == reference ? "byte-identical to" : "DIFFERENT FROM");
    return ours == reference;
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    // A speed ratio means something only if both sides produce the same output, so a mismatch ends
    // the program with status 1 before timing.
    if (!SameBytes()) {
        return 1;
    }
    benchsupport::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double reference = reporter.At("BM_FprintfLoop");
    const double ours = reporter.At("BM_LogWriter");
    const double synced = reporter.At("BM_LogWriterSynced");
    // A benchmark excluded by a filter has no positive time; the test avoids dividing by it.
    if (reference > 0 && ours > 0) {
        std::printf("\nSpeed against the fprintf loop (its time / ours; goal >= 3):\n");
        std::printf("  writer (temporary file + rename) %6.2f x\n", reference / ours);
        if (synced > 0) {
            // With 9000 us for the loop, 2000 for the writer and 3000 synced, this prints 3.00 x
            // and a sync cost of 1000 us, after 4.50 x above.
            std::printf("  writer with data sync            %6.2f x  (sync costs %.0f us)\n",
                        reference / synced, synced - ours);
        }
    }
    benchmark::Shutdown();
    return 0;
}
