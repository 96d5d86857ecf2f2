/*
 * Carries out one capture, from parsed options to exit status. RunCapture tests the output folder
 * and reads the configuration, starts the host, applies the configuration, and then lets
 * RunCadence drive a CaptureTicks object, which passes each tick to the host and decides after
 * each step whether to go on. The ticks leave their verdict in status, and RunCapture combines it
 * with the stop signal and the number of sweeps written once the host is stopped. Problems are
 * reported as diagnostics, the summary goes to stdout.
 */
#include "capture/capture_run.h"

#include "capture/cadence.h"
#include "capture/exit_status.h"
#include "capture/headless_host.h"
#include "capture/output_folder.h"
#include "capture/progress_line.h"
#include "capture/stop_signals.h"
#include "capture/sweep_sink.h"
#include "config/configuration_file.h"
#include "export/sweep_volts.h"
#include "framework/diagnostics.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <optional>
#include <unistd.h>

namespace capture {

namespace {

// Prints, for example, "3 sweeps in 12.5 s, last file log00000.002 (interrupted)"; an empty
// lastFile and a signal of 0 leave out their parts.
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

std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", seconds);
    return text;
}

// "0 of the 2 sweeps asked for were captured", or "0 sweeps were captured" without a count.
std::string Captured(int64_t sweeps, const Options& options) {
    if (!options.sweeps) {
        return std::to_string(sweeps) + (sweeps == 1 ? " sweep was" : " sweeps were") + " captured";
    }
    return std::to_string(sweeps) + " of the " + std::to_string(*options.sweeps) +
           (*options.sweeps == 1 ? " sweep asked for " : " sweeps asked for ") +
           (sweeps == 1 ? "was" : "were") + " captured";
}

// The acquisition cycle on the cadence's ticks, until the sweeps asked for are written, a sweep
// cannot be written, the digitiser does not answer, or a signal asks to stop.
class CaptureTicks : public CadenceTarget {
public:
    CaptureTicks(HeadlessHost& host, const Options& options, ProgressLine& progress,
                 std::chrono::steady_clock::time_point start)
        : host_(host), options_(options), progress_(progress), start_(start) {}

    // Compares the sink's count before and after the host's step to learn whether the step
    // completed a sweep. A failed write is tested first, so it ends the run with its own status
    // even if the count was reached.
    bool Step() override {
        const SweepSink& sink = host_.sink();
        const int64_t before = sink.SweepsWritten();
        host_.AcquisitionStep();
        if (sink.Failed()) {
            status = kExitOutput;
            return false;
        }
        if (sink.SweepsWritten() != before) {
            progress_.Show(ProgressText(sink.SweepsWritten(), Elapsed(), sink.LastFile()));
        }
        // status stays kExitDone here: reaching the count is the normal end.
        if (options_.sweeps && sink.SweepsWritten() >= *options_.sweeps) {
            return false;
        }
        if (!host_.cycle().DigitiserAnswers()) {
            // The first silent step is the one that armed the sweep.
            silentSeconds = (host_.cycle().SilentSteps() - 1) * core::kStepPeriodMs / 1000.0;
            // For 41 silent steps of 55 ms, silentSeconds is 40 * 55 / 1000.0 = 2.2.
            status = kExitShort;
            return false;
        }
        return true;
    }
    // Shows the line again even when no sweep was completed, so that the elapsed time moves on
    // during a slow sweep.
    void SecondTick() override {
        host_.SecondTick();
        progress_.Show(
            ProgressText(host_.sink().SweepsWritten(), Elapsed(), host_.sink().LastFile()));
    }
    bool StopRequested() override { return StopSignal() != 0; }

    int status = kExitDone;
    double silentSeconds = 0; // when the digitiser does not answer: how long nothing came

private:
    double Elapsed() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }

    HeadlessHost& host_;
    const Options& options_;
    ProgressLine& progress_;
    std::chrono::steady_clock::time_point start_;
};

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
        auto read = config::ReadConfigurationText(*options.config);
        if (const auto* failure = std::get_if<config::ConfigurationFailure>(&read)) {
            framework::WriteDiagnostic(failure->Line());
            return kExitConfiguration;
        }
        configuration = std::move(std::get<std::string>(read));
    }
    InstallStopHandlers();

    HeadlessHost host(driver, options.format, options.outputFolder);
    // From here on each early return calls host.Stop() first; a new one needs the same.
    host.Start(options.portIndex);
    if (options.config) {
        if (auto problem = host.ApplyConfiguration(configuration)) {
            host.Stop();
            framework::WriteDiagnostic(config::ConfigurationFailure{
                config::ConfigurationFailure::Kind::kContent, *options.config, std::move(*problem)}
                                           .Line());
            return kExitConfiguration;
        }
    }

    // A format that holds a whole number of samples per second is refused now rather than
    // after the first sweep, which at the slowest rates takes many minutes.
    const bool wholeRateFormat =
        options.format == OutputFormat::Wav || options.format == OutputFormat::Sigrok;
    // Tested after the configuration is applied, so that it sees the interval then in force. 1000
    // ns per sample is 1,000,000 samples a second; 300 ns would be 3,333,333.3, which is not
    // whole.
    if (wholeRateFormat && !sweep_export::WholeSampleRate(host.live().sweep.sampleIntervalNs)) {
        host.Stop();
        framework::WriteDiagnostic(
            "--format " + std::string(options.format == OutputFormat::Wav ? "wav" : "sr") +
            " holds a whole number of samples per second, and the sweep has " +
            std::to_string(host.live().sweep.sampleIntervalNs) +
            " ns per sample; csv and log keep every rate");
        return kExitUsage;
    }

    // The line is enabled only when stderr is a terminal, so a redirected stderr does not fill
    // with it.
    ProgressLine progress(stderr, !options.quiet && ::isatty(STDERR_FILENO) == 1);
    const auto start = std::chrono::steady_clock::now();
    CaptureTicks ticks(host, options, progress, start);
    std::optional<std::chrono::steady_clock::duration> length;
    if (options.seconds) {
        // The cast drops what is finer than the clock's tick; the limit of 1e9 s in the option
        // parser bounds the count it has to hold.
        length = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(*options.seconds));
    }
    const double elapsed =
        std::chrono::duration<double>(RunCadence(SteadyClock(), ticks, length)).count();
    host.Stop();
    progress.Clear();
    // Read once after the run, so that the summary and the exit status speak of the same signal.
    const int signal = StopSignal();
    const int64_t written = host.sink().SweepsWritten();
    int status = ticks.status;
    if (status == kExitShort) {
        framework::WriteDiagnostic("the digitiser does not answer: the sweep armed brought "
                                   "nothing for " +
                                   Seconds(ticks.silentSeconds) +
                                   " (is it connected and powered?); " +
                                   Captured(written, options));
    } else if (status == kExitDone && signal == 0 && options.sweeps && written < *options.sweeps) {
        // Reached when --seconds ran out first, as with 3 sweeps written of 5. After a signal this
        // branch is skipped and the signal decides the status.
        status = kExitShort;
        framework::WriteDiagnostic("fewer sweeps than asked: " + Captured(written, options) +
                                   " in " + Seconds(elapsed));
    }
    if (!options.quiet) {
        PrintSummary(written, elapsed, host.sink().LastFile(), signal);
    }
    // A signal replaces only kExitDone, so a failed write or a silent digitiser keeps its own
    // status. SIGINT, number 2, gives 130, even when it arrived during the step that wrote the
    // last sweep.
    if (status == kExitDone && signal != 0) {
        status = kExitSignalBase + signal;
    }
    return status;
}

} // namespace capture
