// Reading one 16384-sample log record written by the real writer: our reader (its own column
// numbers, strtod only for what they cannot convert exactly) against the same reader taking
// every number with strtod in the "C" locale, and against it reading every sample line with
// one sscanf, measured in the same run. The three documents are compared first: samples,
// settings, readings and texts.

#include "logging/log_file_reader.h"
#include "logging/log_reader.h"
#include "logging/log_writer.h"
#include "largest_record.h"
#include "ratio_reporter.h"
#include "support/documents.h"
#include "support/temp_dir.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using loggingbench::kRecordLength;

// The reader with strtod per number ("C" locale) in place of the column numbers. Lines are
// NUL-terminated, so strtod can read straight from them.
struct StrtodNumbers {
    static double DecimalAt(std::string_view line, std::size_t column) {
        return column < line.size() ? logging::CLocaleStrtod(line.data() + column) : 0.0;
    }
    static int64_t IntegerAt(std::string_view line, std::size_t column) {
        return column < line.size() ? std::strtol(line.data() + column, nullptr, 10) : 0;
    }
    static void SampleVolts(std::string_view line, int channels, double* volts) {
        for (int c = 0; c < channels; ++c) {
            volts[c] = DecimalAt(line, logging::SampleFieldColumn(line, c));
        }
    }
};

// The reader with sscanf: one call per sample line for the time and both voltages, one per
// header number. The benchmark runs in the "C" locale.
struct SscanfNumbers {
    static double DecimalAt(std::string_view line, std::size_t column) {
        double v = 0;
        return column < line.size() && std::sscanf(line.data() + column, "%lf", &v) == 1 ? v : 0.0;
    }
    static int64_t IntegerAt(std::string_view line, std::size_t column) {
        long v = 0;
        return column < line.size() && std::sscanf(line.data() + column, "%ld", &v) == 1 ? v : 0;
    }
    static void SampleVolts(std::string_view line, int channels, double* volts) {
        double v[2] = {0, 0};
        std::sscanf(line.data(), "%*f ,%lf ,%lf", &v[0], &v[1]);
        for (int c = 0; c < channels; ++c) {
            volts[c] = v[c];
        }
    }
};

// The largest record (largest_record.h).
struct Fixture {
    testsupport::TempDir dir;
    loggingtest::LiveDocument live;
    std::string path = dir / "record.log";
    uint16_t fullScaleMv[15] = {30000, 15000, 6000, 3000, 1500, 600, 300, 150};
    int32_t periodNs[20] = {2000000000, 1000000000, 400000000, 200000000, 100000000,
                            40000000,   20000000,   10000000,  4000000,   2000000,
                            1000000,    400000,     200000,    100000,    40000,
                            20000,      10000,      4000,      2000,      1000};
    DeviceInfo device{1, 0x0902, 6, 8, fullScaleMv, 20, 12, periodNs, 16384};
    core::ProgramState readState;

    Fixture() {
        loggingbench::FillLargestRecord(live);
        logging::LogWriter writer(live.state);
        writer.logFileName = path; // no digit in the extension: the name stays
        if (writer.WriteRecord() != logging::LogWriteResult::kWritten) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            std::exit(1);
        }
        readState.deviceInfo = &device;
    }
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

template <typename Numbers> void Read(benchmark::State& state) {
    Fixture& f = Shared();
    core::CQuivexDoc doc(f.readState);
    for (auto _ : state) {
        if (!logging::ReadLogFileWith<Numbers>(doc, f.path)) {
            state.SkipWithError("the read failed");
            return;
        }
        benchmark::DoNotOptimize(doc.sampleBuffers[0].data());
    }
}

void BM_Reader(benchmark::State& state) {
    Read<logging::ColumnNumbers>(state);
}
void BM_ReaderStrtod(benchmark::State& state) {
    Read<StrtodNumbers>(state);
}
void BM_ReaderSscanf(benchmark::State& state) {
    Read<SscanfNumbers>(state);
}

BENCHMARK(BM_Reader)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReaderStrtod)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReaderSscanf)->Unit(benchmark::kMicrosecond);

bool SameMeasurements(const core::Measurements& a, const core::Measurements& b) {
    const float x[] = {a.vrms, a.vdc, a.vpp, a.vpk, a.vmin, a.vdb, a.period, a.frequency};
    const float y[] = {b.vrms, b.vdc, b.vpp, b.vpk, b.vmin, b.vdb, b.period, b.frequency};
    return a.channel == b.channel && std::memcmp(x, y, sizeof x) == 0;
}

bool SameDocument(const core::CQuivexDoc& a, const core::CQuivexDoc& b) {
    return a.sampleBuffers == b.sampleBuffers && a.samplesRead == b.samplesRead &&
           a.samplesDrawn == b.samplesDrawn && a.channels == b.channels && a.sweep == b.sweep &&
           SameMeasurements(a.loggedMeasurements[0], b.loggedMeasurements[0]) &&
           SameMeasurements(a.loggedMeasurements[1], b.loggedMeasurements[1]) &&
           a.timeText == b.timeText && a.dateText == b.dateText;
}

bool SameDocuments() {
    Fixture& f = Shared();
    core::CQuivexDoc ours(f.readState);
    core::CQuivexDoc viaStrtod(f.readState);
    core::CQuivexDoc viaSscanf(f.readState);
    if (!logging::ReadLogFile(ours, f.path) ||
        !logging::ReadLogFileWith<StrtodNumbers>(viaStrtod, f.path) ||
        !logging::ReadLogFileWith<SscanfNumbers>(viaSscanf, f.path)) {
        std::printf("a read failed\n");
        return false;
    }
    // A document that read nothing would compare equal too.
    int differing = 0;
    for (int c = 0; c < 2; ++c) {
        for (int32_t i = 0; i < kRecordLength; ++i) {
            differing += std::abs(ours.sampleBuffers[c][i] - f.live->sampleBuffers[c][i]) > 1;
        }
    }
    const bool same = SameDocument(ours, viaStrtod) && SameDocument(ours, viaSscanf);
    std::printf("documents of the three readers: %s; %d samples read of %d, %d more than a "
                "count away from the logged sweep\n",
                same ? "identical" : "DIFFERENT", ours.samplesRead[0], kRecordLength, differing);
    return same && ours.samplesRead[0] == kRecordLength && differing == 0;
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    if (!SameDocuments()) {
        return 1;
    }
    benchsupport::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ours = reporter.At("BM_Reader");
    const double viaStrtod = reporter.At("BM_ReaderStrtod");
    const double viaSscanf = reporter.At("BM_ReaderSscanf");
    if (ours > 0) {
        std::printf("\nSpeed of the reader (their time / ours):\n");
        if (viaStrtod > 0) {
            std::printf("  against strtod per number  %6.2f x  (goal >= 4)\n", viaStrtod / ours);
        }
        if (viaSscanf > 0) {
            std::printf("  against sscanf per line    %6.2f x  (goal >= 6)\n", viaSscanf / ours);
        }
    }
    benchmark::Shutdown();
    return 0;
}
