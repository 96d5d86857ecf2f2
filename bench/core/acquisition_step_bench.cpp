// The completing acquisition step as the program runs it, at its worst: the fastest block rate
// (1 us per sample), a 16384-sample record, logging on and a scope view on screen.
//
// - The real driver library through core's real driver table, on the device the environment
//   names (the emulated digitiser by default), started and set up as the program starts it.
// - The real log writer, a new numbered file per sweep in a fresh directory (log00000.000,
//   .001, ...), as the program names them.
// - A real scope view (offscreen) attached to the live document, so that the sweep-complete
//   update draws the readout panel and the traces on its window image.
// - The step runs at the 55 ms timer period for at least 60 s (--seconds=N for another span).
//
// Each completing step is timed with the steady clock around AcquisitionStep, and split into
// stages by probes that sit outside the product code: the driver table's chk_trace and
// read_samples are wrapped (fetch), the log writer is wrapped (log), and two probe views
// registered before and after the scope view bracket its update (draw). Measure is the span
// from the end of the read to the start of the log record (the time stamp, both channels'
// measurements and the status modes). Reported as shares of the 55 ms period: p50, p99 and
// the maximum (goal: the completing step at most 10 % at the 99th percentile).
//
// Checked before the report: every completing step read the whole record, every sweep went to
// the next numbered file, the files hold the fetched record (compared byte for byte with a
// plain printf rendering of the live document's samples and readings), and the view drew both
// traces. The same run measures a floor beside it: a bare copy of the two sample arrays and a
// plain fwrite of the record's bytes to a new file.

#include "core/acquisition_cycle.h"
#include "core/log_sink.h"
#include "core/program_state.h"
#include "core/quivex_doc.h"
#include "core/real_driver.h"
#include "core/run_state.h"
#include "core/setting_operations.h"
#include "display/scope/quivex_view.h"
#include "framework/document.h"
#include "logging/log_writer.h"
#include "ratio_reporter.h"
#include "support/printf_record.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QImage>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr int32_t kRecordLength = 16384;
constexpr int16_t kFastestRate = 19;
constexpr double kPeriodUs = 55000.0;
constexpr auto kPeriod = std::chrono::microseconds(55000);
constexpr int kWarmUpSweeps = 2;  // the first record scans the directory for the numbering
constexpr int kCheckEvery = 64;   // sweeps between byte-for-byte checks of a log file
constexpr int kFloorWrites = 200; // files the floor writes

double Us(SteadyClock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

// This thread's CPU time, us: beside the wall time it tells time spent running from time
// spent waiting (other processes on the cores, the disk).
double CpuUs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

// What the probes saw during one step.
struct StepProbe {
    SteadyClock::duration fetch{};
    SteadyClock::time_point readEnd{};
    SteadyClock::time_point logStart{};
    SteadyClock::duration log{};
    SteadyClock::time_point drawStart{};
    SteadyClock::time_point drawEnd{};
    double logCpu = 0;
    double drawCpuStart = 0;
    double drawCpu = 0;
    uint32_t pairsRead = 0;
    bool logged = false;
    bool drew = false;

    void Reset() { *this = StepProbe{}; }
};

StepProbe probe;
core::DriverApi library; // the real table the probes call through

int32_t ProbeChkTrace() {
    const auto start = SteadyClock::now();
    const int32_t result = library.chk_trace();
    probe.fetch += SteadyClock::now() - start;
    return result;
}

uint32_t ProbeReadSamples(int16_t* ch1, int16_t* ch2, uint32_t maxPairs) {
    const auto start = SteadyClock::now();
    const uint32_t got = library.read_samples(ch1, ch2, maxPairs);
    probe.readEnd = SteadyClock::now();
    probe.fetch += probe.readEnd - start;
    probe.pairsRead += got;
    return got;
}

core::DriverApi ProbedDriver() {
    library = core::realDriver();
    core::DriverApi api = library;
    api.chk_trace = ProbeChkTrace;
    api.read_samples = ProbeReadSamples;
    return api;
}

// The log writer with a clock around each record.
class ProbedLog : public core::LogSink {
public:
    explicit ProbedLog(logging::LogWriter& writer) : writer_(writer) {}
    bool LoggingOn() const override { return writer_.LoggingOn(); }
    std::string_view LogFileName() const override { return writer_.LogFileName(); }
    void WriteLogRecord() override {
        const double cpu = CpuUs();
        probe.logStart = SteadyClock::now();
        writer_.WriteLogRecord();
        probe.log = SteadyClock::now() - probe.logStart;
        probe.logCpu = CpuUs() - cpu;
        probe.logged = true;
    }

private:
    logging::LogWriter& writer_;
};

// Registered just before and just after the scope view: their sweep-complete updates bracket
// the scope view's.
class DrawBracket : public framework::View {
public:
    explicit DrawBracket(bool opening) : opening_(opening) {}
    void OnUpdate(framework::Document&, int hint) override {
        if (hint != core::kHintSweepComplete) {
            return;
        }
        if (opening_) {
            probe.drawCpuStart = CpuUs();
            probe.drawStart = SteadyClock::now();
        } else {
            probe.drawEnd = SteadyClock::now();
            probe.drawCpu = CpuUs() - probe.drawCpuStart;
            probe.drew = true;
        }
    }

private:
    bool opening_;
};

// One completing step, in microseconds.
struct StepTimes {
    double total = 0;
    double fetch = 0;
    double measure = 0;
    double log = 0;
    double draw = 0;
    double cpu = 0; // CPU time of the whole step
    double logCpu = 0;
    double drawCpu = 0;
    double Rest() const { return total - fetch - measure - log - draw; }
};

struct Rig {
    testsupport::TempDir dir;
    core::ProgramState state;
    core::DriverApi api = ProbedDriver();
    logging::LogWriter writer{state};
    ProbedLog log{writer};
    core::AcquisitionCycle cycle{state, api, &log};
    core::SettingOperations operations{state, api, nullptr};
    core::CQuivexDoc live{state};
    DrawBracket opening{true};
    DrawBracket closing{false};
    display::ViewServices services{.state = state, .cycle = cycle, .log = &writer};
    std::unique_ptr<display::CQuivexView> view;
    std::string failure; // the first check that failed
    std::vector<StepTimes> completing;
    std::vector<double> otherSteps; // steps that did not complete a sweep, us
    int sweeps = 0;                 // completed, warm-up included
    SteadyClock::time_point deadline = SteadyClock::now();

    Rig() {
        live.OnNewDocument();
        state.activeDocument = &live;
        writer.logFileName = dir / "log00000";
        writer.loggingOn = 1;
        // The program's start-up: device description, library start, every setting sent.
        state.deviceInfo = api.qvaconfig(state.portIndex);
        api.startqva(state.portIndex);
        operations.ApplySweepSettings(live.sweep);
        for (int i = 0; i < 2; ++i) {
            live.channels[i].channel = static_cast<int16_t>(i);
            operations.ApplyChannelSettings(live.channels[i]);
        }
        operations.SetRate(live.sweep, kFastestRate);
        operations.SetRecordLength(live.sweep, kRecordLength);
        if (live.sweep.rateIndex != kFastestRate || live.sweep.recordLength != kRecordLength) {
            failure = "the device refused the fastest rate or a 16384-sample record";
        }

        live.AddView(opening);
        view = std::make_unique<display::CQuivexView>(live, services);
        live.AddView(closing);
        view->resize(720, 520);
        view->show();
        QApplication::processEvents();
        view->OnInitialUpdate();
        QApplication::processEvents();
    }

    ~Rig() {
        live.RemoveView(closing);
        live.RemoveView(opening);
        view.reset();
        api.endqva();
    }

    // Waits for the next timer tick, letting the window repaint meanwhile, as the event loop
    // does between two ticks.
    void WaitForTick() {
        deadline += kPeriod;
        QApplication::processEvents();
        const auto now = SteadyClock::now();
        if (now >= deadline) {
            deadline = now; // a late tick is not caught up, as with a window timer
            return;
        }
        const auto left = deadline.time_since_epoch();
        timespec at{};
        at.tv_sec =
            static_cast<time_t>(std::chrono::duration_cast<std::chrono::seconds>(left).count());
        at.tv_nsec = static_cast<long>((left - std::chrono::seconds(at.tv_sec)).count());
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
        }
    }

    // Steps at the timer period until a step completes a sweep; returns that step's times.
    StepTimes NextCompletingStep() {
        for (;;) {
            WaitForTick();
            probe.Reset();
            const double cpu = CpuUs();
            const auto start = SteadyClock::now();
            cycle.AcquisitionStep();
            const double total = Us(SteadyClock::now() - start);
            const double stepCpu = CpuUs() - cpu;
            if (state.sweepComplete == 0) {
                otherSteps.push_back(total);
                continue;
            }
            ++sweeps;
            StepTimes t;
            t.total = total;
            t.fetch = Us(probe.fetch);
            t.measure = probe.logged ? Us(probe.logStart - probe.readEnd) : 0;
            t.log = Us(probe.log);
            t.draw = probe.drew ? Us(probe.drawEnd - probe.drawStart) : 0;
            t.cpu = stepCpu;
            t.logCpu = probe.logCpu;
            t.drawCpu = probe.drawCpu;
            Check();
            return t;
        }
    }

    void Fail(const std::string& why) {
        if (failure.empty()) {
            failure = why + " (sweep " + std::to_string(sweeps) + ")";
        }
    }

    // After a completing step, outside its time.
    void Check() {
        if (probe.pairsRead != static_cast<uint32_t>(kRecordLength)) {
            Fail("the step read " + std::to_string(probe.pairsRead) + " pairs, not the record");
        }
        if (!probe.logged || !probe.drew) {
            Fail("the step did not log or did not update the view");
        }
        char expected[32];
        std::snprintf(expected, sizeof expected, "log00000.%03d", sweeps - 1);
        const std::string name = std::filesystem::path(writer.logFileName).filename().string();
        if (name != expected) {
            Fail("the record went to " + name + ", not to " + expected);
            return;
        }
        if (sweeps == kWarmUpSweeps + 1 || sweeps % kCheckEvery == 0) {
            const std::string written = testsupport::ReadFile(writer.logFileName);
            const std::string plain =
                loggingtest::PrintfRecordText(live, state.liveMeasurements, state.fullScaleCounts);
            if (written != plain) {
                Fail(name + " does not hold the fetched record");
            }
            const auto [lo, hi] = std::minmax_element(
                live.sampleBuffers[0].begin(), live.sampleBuffers[0].begin() + kRecordLength);
            if (*hi - *lo <= 8) {
                Fail("channel 1 of the fetched record is flat: no signal came through");
            }
        }
    }

    // The view drew both traces and the readout panel's time of the sweep.
    void CheckView() {
        if (view->Fields().curCount != 500) {
            Fail("the view did not convert the visible window");
        }
        const QImage& image = view->WindowImage();
        bool blue = false;
        bool red = false;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y) & 0xFFFFFF;
                blue = blue || p == 0x0000FF;
                red = red || p == 0xFF0000;
            }
        }
        if (!blue || !red) {
            Fail("the view's window shows no trace of one channel");
        }
        const auto files = std::distance(std::filesystem::directory_iterator(dir.path()),
                                         std::filesystem::directory_iterator());
        if (files != sweeps) {
            Fail(std::to_string(files) + " files for " + std::to_string(sweeps) + " sweeps");
        }
    }
};

Rig* rig = nullptr;
int measuredSweeps = 0;

void BM_CompletingStep(benchmark::State& state) {
    if (!rig->failure.empty()) {
        state.SkipWithError(rig->failure.c_str());
        return;
    }
    while (rig->sweeps < kWarmUpSweeps) {
        rig->NextCompletingStep();
    }
    rig->otherSteps.clear();
    for (auto _ : state) {
        const StepTimes t = rig->NextCompletingStep();
        rig->completing.push_back(t);
        state.SetIterationTime(t.total / 1e6);
    }
    rig->CheckView();
    if (!rig->failure.empty()) {
        state.SkipWithError(rig->failure.c_str());
    }
}

// The floor: the two arrays copied and the record's bytes written to a new file with one
// fwrite, as a program that neither fetches, measures, formats nor draws would do.
struct Floor {
    testsupport::TempDir dir;
    std::vector<int16_t> source[2];
    std::vector<int16_t> target[2];
    std::string bytes;
    std::string lastFile;
    int next = 0;
};
Floor* floorRun = nullptr;

void BM_BareCopyAndWrite(benchmark::State& state) {
    if (rig->completing.empty() || !rig->failure.empty()) {
        state.SkipWithError("no checked record to write");
        return;
    }
    if (floorRun == nullptr) {
        floorRun = new Floor;
        for (int c = 0; c < 2; ++c) {
            floorRun->source[c].assign(rig->live.sampleBuffers[c].begin(),
                                       rig->live.sampleBuffers[c].begin() + kRecordLength);
            floorRun->target[c].resize(kRecordLength);
        }
        floorRun->bytes = testsupport::ReadFile(rig->writer.logFileName);
    }
    Floor& f = *floorRun;
    for (auto _ : state) {
        for (int c = 0; c < 2; ++c) {
            std::memcpy(f.target[c].data(), f.source[c].data(), kRecordLength * sizeof(int16_t));
        }
        char name[32];
        std::snprintf(name, sizeof name, "log00000.%03d", f.next++ % 1000);
        f.lastFile = f.dir / name;
        std::FILE* file = std::fopen(f.lastFile.c_str(), "wb");
        if (file == nullptr ||
            std::fwrite(f.bytes.data(), 1, f.bytes.size(), file) != f.bytes.size()) {
            state.SkipWithError("the plain write failed");
        }
        if (file != nullptr) {
            std::fclose(file);
        }
        benchmark::DoNotOptimize(f.target[0].data());
        benchmark::ClobberMemory();
    }
}

struct Percentiles {
    double p50 = 0;
    double p99 = 0;
    double max = 0;
};

Percentiles Of(std::vector<double> values) {
    Percentiles p;
    if (values.empty()) {
        return p;
    }
    std::sort(values.begin(), values.end());
    // Nearest rank: the smallest value with at least q of the values at or below it.
    const auto rank = [&](double q) {
        const auto k = static_cast<std::size_t>(std::ceil(q * static_cast<double>(values.size())));
        return values[std::clamp<std::size_t>(k, 1, values.size()) - 1];
    };
    p.p50 = rank(0.50);
    p.p99 = rank(0.99);
    p.max = values.back();
    return p;
}

void PrintShareLine(const char* name, const std::vector<double>& us) {
    const Percentiles p = Of(us);
    std::printf("  %-8s p50 %6.2f %%  p99 %6.2f %%  max %6.2f %%   (p50 %7.0f us)\n", name,
                100 * p.p50 / kPeriodUs, 100 * p.p99 / kPeriodUs, 100 * p.max / kPeriodUs, p.p50);
}

void Report(double floorUs) {
    const std::vector<StepTimes>& steps = rig->completing;
    if (steps.empty()) {
        return;
    }
    std::vector<double> total, fetch, measure, log, draw, rest, cpu, logCpu, drawCpu;
    for (const StepTimes& t : steps) {
        total.push_back(t.total);
        fetch.push_back(t.fetch);
        measure.push_back(t.measure);
        log.push_back(t.log);
        draw.push_back(t.draw);
        rest.push_back(t.Rest());
        cpu.push_back(t.cpu);
        logCpu.push_back(t.logCpu);
        drawCpu.push_back(t.drawCpu);
    }
    std::printf("\nCompleting step, %zu sweeps at the 55 ms period (%d warm-up sweeps before), "
                "rate 19, %d samples, a new log file per sweep, scope view attached.\n",
                steps.size(), kWarmUpSweeps, kRecordLength);
    std::printf("Share of the 55 ms period (goal: step p99 <= 10 %%):\n");
    PrintShareLine("step", total);
    PrintShareLine("fetch", fetch);
    PrintShareLine("measure", measure);
    PrintShareLine("log", log);
    PrintShareLine("draw", draw);
    PrintShareLine("other", rest);
    std::printf("The same as CPU time of this thread (wall minus CPU: waits for the cores or "
                "the disk):\n");
    PrintShareLine("step", cpu);
    PrintShareLine("log", logCpu);
    PrintShareLine("draw", drawCpu);
    const Percentiles other = Of(rig->otherSteps);
    std::printf("Steps that did not complete a sweep (%zu): p99 %.2f %%, max %.2f %%\n",
                rig->otherSteps.size(), 100 * other.p99 / kPeriodUs, 100 * other.max / kPeriodUs);
    if (floorUs > 0) {
        std::printf("Floor (bare copy of both arrays + one fwrite of the record to a new file): "
                    "%.0f us = %.2f %%; step p50 / floor = %.1f x\n",
                    floorUs, 100 * floorUs / kPeriodUs, Of(total).p50 / floorUs);
    }
}

// --seconds=N (default 60): how long the completing steps are measured.
int TakeSeconds(int& argc, char** argv) {
    int seconds = 60;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--seconds=", 10) == 0) {
            seconds = std::max(1, std::atoi(argv[i] + 10));
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    return seconds;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    const int seconds = TakeSeconds(argc, argv);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    const char* device = std::getenv("QVAPORT_DEVICE");
    std::printf("device: %s\n", device != nullptr && *device != 0 ? device : "emulator");

    rig = new Rig;
    // A sweep takes two steps: the arm and, one period later, the fetch of the captured block.
    measuredSweeps = std::max(1, static_cast<int>(seconds * 1000.0 / (2 * 55.0)));
    benchmark::RegisterBenchmark("BM_CompletingStep", BM_CompletingStep)
        ->Iterations(measuredSweeps)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_BareCopyAndWrite", BM_BareCopyAndWrite)
        ->Iterations(kFloorWrites)
        ->Unit(benchmark::kMicrosecond);

    benchsupport::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const bool stepsOk = rig->failure.empty() && !rig->completing.empty();
    double floorUs = 0;
    if (floorRun != nullptr) {
        // Both sides put the same bytes on the disk.
        if (!floorRun->bytes.empty() &&
            testsupport::ReadFile(floorRun->lastFile) == floorRun->bytes) {
            // Runs with a fixed iteration count are named with it.
            floorUs = reporter.At("BM_BareCopyAndWrite/iterations:" + std::to_string(kFloorWrites));
        } else {
            std::printf("the plain write did not give the logged bytes\n");
        }
        delete floorRun;
    }
    if (stepsOk) {
        Report(floorUs);
    } else {
        std::printf("check failed: %s\n",
                    rig->failure.empty() ? "no sweep was measured" : rig->failure.c_str());
    }
    delete rig;
    benchmark::Shutdown();
    return stepsOk ? 0 : 1;
}
