#include "capture/capture_run.h"

#include "capture/configuration_input.h"
#include "capture/exit_status.h"
#include "capture/headless_host.h"
#include "capture/output_folder.h"
#include "capture/progress_line.h"
#include "capture/stop_signals.h"
#include "capture/sweep_sink.h"
#include "export/sweep_volts.h"
#include "framework/diagnostics.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>
#include <unistd.h>

namespace capture {

namespace {

using Clock = std::chrono::steady_clock;
// The periods of the windowed program's two timers: the acquisition step and the second tick.
constexpr auto kStepPeriod = std::chrono::milliseconds(55);
constexpr auto kSecondPeriod = std::chrono::milliseconds(1000);

// A timer that fires every `period` on the steady clock. Like a window timer it never fires
// twice to make up for lost time: after a late tick the next one is a whole period later.
struct Ticker {
    Clock::time_point next;
    Clock::duration period;

    bool Due(Clock::time_point now) const { return now >= next; }
    void Advance(Clock::time_point now) {
        next += period;
        if (next <= now) {
            next = now + period;
        }
    }
};

void PrintSummary(int64_t sweeps, double seconds, const std::string& lastFile, int signal) {
    std::string line = std::to_string(sweeps) + (sweeps == 1 ? " sweep" : " sweeps");
    char elapsed[32];
    std::snprintf(elapsed, sizeof elapsed, " in %.1f s", seconds);
    line += elapsed;
    if (!lastFile.empty()) {
        line += ", last file " + lastFile;
    }
    if (signal != 0) {
        line += signal == SIGINT ? " (interrupted)" : " (terminated)";
    }
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}

// Runs the acquisition cycle until the sweeps or seconds asked for are done, a sweep cannot be
// written or a signal asks to stop. Returns kExitDone or kExitOutput, and the seconds it ran.
int RunCycle(HeadlessHost& host, const Options& options, ProgressLine& progress,
             double& elapsedSeconds) {
    const SweepSink& sink = host.sink();
    const Clock::time_point start = Clock::now();
    const auto seconds = [&](Clock::time_point t) {
        return std::chrono::duration<double>(t - start).count();
    };
    // Without a time limit the end never comes.
    const Clock::time_point end = options.seconds
                                      ? start + std::chrono::duration_cast<Clock::duration>(
                                                    std::chrono::duration<double>(*options.seconds))
                                      : Clock::time_point::max();
    Ticker step{start, kStepPeriod};
    Ticker second{start + kSecondPeriod, kSecondPeriod};
    int status = kExitDone;
    for (;;) {
        const Clock::time_point now = Clock::now();
        if (now >= end) {
            break;
        }
        if (step.Due(now)) {
            const int64_t before = sink.SweepsWritten();
            host.AcquisitionStep();
            step.Advance(now);
            if (sink.Failed()) {
                status = kExitOutput;
                break;
            }
            if (sink.SweepsWritten() != before) {
                progress.Show(
                    ProgressText(sink.SweepsWritten(), seconds(Clock::now()), sink.LastFile()));
            }
            if (options.sweeps && sink.SweepsWritten() >= *options.sweeps) {
                break;
            }
        }
        if (second.Due(now)) {
            host.SecondTick();
            second.Advance(now);
            progress.Show(ProgressText(sink.SweepsWritten(), seconds(now), sink.LastFile()));
        }
        if (StopSignal() != 0) {
            break;
        }
        std::this_thread::sleep_until(std::min({step.next, second.next, end}));
    }
    elapsedSeconds = seconds(Clock::now());
    return status;
}

} // namespace

int RunCapture(const Options& options, const core::DriverApi& driver) {
    // Everything that can be checked without the digitiser is checked first.
    if (const auto problem = OutputFolderProblem(options.outputFolder)) {
        framework::WriteDiagnostic("cannot write into the folder " + options.outputFolder + ": " +
                                   *problem);
        return kExitOutput;
    }
    std::string configuration;
    if (options.config) {
        auto read = ReadConfigurationFile(*options.config);
        if (const auto* problem = std::get_if<ConfigurationProblem>(&read)) {
            framework::WriteDiagnostic("cannot read the configuration file " + *options.config +
                                       ": " + problem->why);
            return kExitConfiguration;
        }
        configuration = std::move(std::get<ConfigurationText>(read).text);
    }
    InstallStopHandlers();

    HeadlessHost host(driver, options.format, options.outputFolder);
    host.Start(options.portIndex);
    if (options.config) {
        const ConfigurationOutcome outcome = host.ApplyConfiguration(configuration);
        if (!outcome.ok) {
            host.Stop();
            framework::WriteDiagnostic("bad configuration file " + *options.config + ": " +
                                       outcome.problem);
            return kExitConfiguration;
        }
    }

    // A format that holds a whole number of samples per second is refused now rather than
    // after the first sweep, which at the slowest rates takes many minutes.
    const bool wholeRateFormat =
        options.format == OutputFormat::Wav || options.format == OutputFormat::Sigrok;
    if (wholeRateFormat && !sweep_export::WholeSampleRate(host.live().sweep.sampleIntervalNs)) {
        host.Stop();
        framework::WriteDiagnostic(
            "--format " + std::string(options.format == OutputFormat::Wav ? "wav" : "sr") +
            " holds a whole number of samples per second, and the sweep has " +
            std::to_string(host.live().sweep.sampleIntervalNs) +
            " ns per sample; csv and log keep every rate");
        return kExitUsage;
    }

    ProgressLine progress(stderr, !options.quiet && ::isatty(STDERR_FILENO) == 1);
    double elapsed = 0;
    int status = RunCycle(host, options, progress, elapsed);
    host.Stop();
    progress.Clear();
    const int signal = StopSignal();
    if (!options.quiet) {
        PrintSummary(host.sink().SweepsWritten(), elapsed, host.sink().LastFile(), signal);
    }
    if (status == kExitDone && signal != 0) {
        status = kExitSignalBase + signal;
    }
    return status;
}

} // namespace capture
