// One complete spectrum update at N = 8192 on the linear axis (4096 bins, one unit each): the
// spectrum view's own hint-2 path (frame, calibration, window, transform, power, averaging,
// conversion, rows, and the incremental redraw of trace and panels on its real window image;
// the view created and shown offscreen) as a share of the 55 ms acquisition period. Goal:
// at most 5 %. Timed twice: with a window as large as the whole 4296-unit-wide picture, and
// with a window of 1280 x 900 pixels that shows part of it (the rest is scrolled; drawing
// outside the window image is clipped).
//
// On a 1920 x 1080 window, the update and its drawing alone at Fit against the same at 100 %
// (goal: Fit at most 1.5 x).
//
// Then the same update stage by stage, each stage timed cumulatively (frame; + window;
// + transform; + power and averaging; + conversion; + rows) and the redraw on its own, each
// as a share of the whole. The stage path reproduces the analyzer's own loops on a second
// analyzer and computation; before timing, both paths run once from the same start and must
// give the same power spectrum and the same rows, bit for bit. The logarithmic axis (512
// points) is timed as a second whole update.

#include "core/acquisition_cycle.h"
#include "core/program_state.h"
#include "core/quivex_doc.h"
#include "core/run_state.h"
#include "display/readout/readout_panel.h"
#include "fft.h"
#include "ratio_reporter.h"
#include "spectrum/view/spectrum_commands.h"
#include "spectrum/view/spectrum_setup.h"
#include "spectrum/view/wspec_view.h"
#include "spectrum_analyzer.h"

#include <QApplication>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <numbers>
#include <string>

namespace {

constexpr double kPeriodUs = 55000.0;
constexpr int kLog2 = 13;
constexpr int kN = 1 << kLog2;

void FillSignal(core::CQuivexDoc& doc) {
    unsigned noise = 777;
    for (std::size_t i = 0; i < doc.sampleBuffers[0].size(); ++i) {
        noise = noise * 1103515245u + 12345u;
        const double t = 2 * std::numbers::pi * static_cast<double>(i) / 40.0;
        doc.sampleBuffers[0][i] =
            static_cast<int16_t>(std::lround(80 * std::sin(t) + 16 * std::sin(3 * t + 0.4) +
                                             static_cast<double>((noise >> 16) % 7) - 3.0));
    }
}

// A spectrum view of N = 8192 with averaging on, shown offscreen at its full size.
struct ViewFixture {
    core::ProgramState state;
    core::DriverApi driver; // never called: no acquisition step runs here
    core::AcquisitionCycle cycle{state, driver};
    core::CQuivexDoc doc{state};
    display::ViewServices services{.state = state, .cycle = cycle};
    std::unique_ptr<spectrum::CWspecView> view;

    // `window`: the size of the view's window; empty: the whole picture.
    ViewFixture(int logAxis, QSize window,
                framework::Zoom zoom = framework::Zoom::Percent100) {
        doc.OnNewDocument();
        doc.sweep.sampleIntervalNs = 20000;
        doc.timeText = "12:00:00";
        doc.dateText = "01/02/24";
        FillSignal(doc);
        view = std::make_unique<spectrum::CWspecView>(doc, services,
                                                      [logAxis](spectrum::SpectrumSetupValues& v) {
                                                          v.sizeChoice = 5;
                                                          v.logChecked = logAxis;
                                                          v.averageChoice = 1;
                                                          v.averageModeValue = 1;
                                                          return true;
                                                      });
        view->SetZoom(zoom);
        view->OnInitialUpdate();
        view->HandleCommand(spectrum::cmd::kSpectrumSetup);
        const framework::Size size = view->Picture().TotalSize();
        view->resize(window.isEmpty() ? QSize(size.width + 20, size.height + 20) : window);
        view->show();
        QApplication::processEvents();
        view->OnUpdate(doc, core::kHintErase);
        // Two sweeps: the scale settles, and the redraw it asks for is taken.
        for (int i = 0; i < 2; ++i) {
            view->OnUpdate(doc, core::kHintNewSweep);
            view->OnUpdate(doc, core::kHintSweepComplete);
        }
        view->OnUpdate(doc, core::kHintRedraw);
    }
    spectrum::SpectrumAnalyzer& analyzer() { return view->Picture().computation.analyzer(); }
    void Restart() { analyzer().averageCount = 0; }
};

// Never destroyed: the views must not outlive the application object of main().
ViewFixture& Linear() {
    static ViewFixture* const fixture = new ViewFixture(0, {});
    return *fixture;
}
ViewFixture& LinearInAWindow() {
    static ViewFixture* const fixture = new ViewFixture(0, {1280, 900});
    return *fixture;
}
ViewFixture& LinearFullHd(framework::Zoom zoom) {
    static ViewFixture* const atFit = new ViewFixture(0, {1920, 1080}, framework::Zoom::Fit);
    static ViewFixture* const at100 =
        new ViewFixture(0, {1920, 1080}, framework::Zoom::Percent100);
    return zoom == framework::Zoom::Fit ? *atFit : *at100;
}
ViewFixture& Logarithmic() {
    static ViewFixture* const fixture = new ViewFixture(1, {});
    return *fixture;
}

// The same update stage by stage, on an analyzer and a computation of its own. The loops are
// those of SpectrumAnalyzer::computeSpectrum (averaging on, no phase), split where the stages
// meet.
struct StagePath {
    core::ProgramState& state;
    core::CQuivexDoc& doc;
    spectrum::SpectrumComputation computation;
    spectrum::SpectrumAnalyzer& analyzer = computation.analyzer();
    spectrum::XCursors cursors;

    StagePath(core::ProgramState& s, core::CQuivexDoc& d,
              const spectrum::SpectrumSettings& settings)
        : state(s), doc(d) {
        computation.viewSetup(settings, doc.sweep);
        analyzer.averageMode = 1;
        analyzer.averageCount = 0;
    }

    void Frame() {
        computation.updateCalibration(doc.channels[0], state.fullScaleCounts);
        const int16_t* samples = doc.sampleBuffers[0].data();
        float* re = analyzer.re.get();
        float* im = analyzer.im.get();
        float sumSquares = 0.0f;
        for (int i = 0; i < kN; ++i) {
            float v = samples[i] * analyzer.scale + analyzer.offset;
            im[i] = 0.0f;
            v = v * analyzer.probeScale;
            re[i] = v;
            sumSquares += v * v;
        }
        analyzer.meanPower = sumSquares / (static_cast<float>(kN) * analyzer.impedance);
    }
    void Window() { analyzer.applyWindow(analyzer.re.get(), analyzer.im.get()); }
    void Transform() { spectrum::fft(analyzer.re.get(), analyzer.im.get(), kLog2, 1); }
    void PowerAndAverage() {
        const int bins = kN / 2;
        const bool atCap = analyzer.averageCount >= spectrum::SpectrumAnalyzer::kMaxAverageCount;
        if (!atCap) {
            ++analyzer.averageCount;
        }
        if (analyzer.averageCount == 1) {
            std::fill_n(analyzer.accum.get(), bins, 0.0f);
        }
        const float* re = analyzer.re.get();
        const float* im = analyzer.im.get();
        float* power = analyzer.power.get();
        float* accum = analyzer.accum.get();
        const double nSquared = static_cast<double>(kN) * kN;
        float sum = 0.0f;
        for (int i = 0; i < bins; ++i) {
            power[i] = static_cast<float>((re[i] * re[i] + im[i] * im[i]) / nSquared);
            sum += power[i];
        }
        const float k = sum > 0.0f ? analyzer.meanPower / sum : 0.0f;
        const float count = static_cast<float>(analyzer.averageCount);
        for (int i = 0; i < bins; ++i) {
            const float p = k * power[i];
            accum[i] = atCap ? accum[i] - accum[i] / count + p : accum[i] + p;
            power[i] = accum[i] / count;
        }
    }
    void Convert() { computation.convertSpectrum(cursors); }
    void MapToRows() { computation.mapToRows(0, cursors); }
};

StagePath& Stages() {
    static StagePath* const path =
        new StagePath(Linear().state, Linear().doc, Linear().view->Computation().settings());
    return *path;
}

void BM_ViewUpdate(benchmark::State& state) {
    ViewFixture& f = Linear();
    for (auto _ : state) {
        f.view->OnUpdate(f.doc, core::kHintSweepComplete);
    }
}

void BM_ViewUpdateInAWindow(benchmark::State& state) {
    ViewFixture& f = LinearInAWindow();
    for (auto _ : state) {
        f.view->OnUpdate(f.doc, core::kHintSweepComplete);
    }
}

void BM_ViewUpdateLogAxis(benchmark::State& state) {
    ViewFixture& f = Logarithmic();
    for (auto _ : state) {
        f.view->OnUpdate(f.doc, core::kHintSweepComplete);
    }
}

void BM_Frame(benchmark::State& state) {
    StagePath& p = Stages();
    for (auto _ : state) {
        p.Frame();
        benchmark::ClobberMemory();
    }
}

void BM_FrameWindow(benchmark::State& state) {
    StagePath& p = Stages();
    for (auto _ : state) {
        p.Frame();
        p.Window();
        benchmark::ClobberMemory();
    }
}

void BM_FrameWindowTransform(benchmark::State& state) {
    StagePath& p = Stages();
    for (auto _ : state) {
        p.Frame();
        p.Window();
        p.Transform();
        benchmark::ClobberMemory();
    }
}

void BM_ToPower(benchmark::State& state) {
    StagePath& p = Stages();
    for (auto _ : state) {
        p.Frame();
        p.Window();
        p.Transform();
        p.PowerAndAverage();
        benchmark::ClobberMemory();
    }
}

void BM_ToConvert(benchmark::State& state) {
    StagePath& p = Stages();
    for (auto _ : state) {
        p.Frame();
        p.Window();
        p.Transform();
        p.PowerAndAverage();
        p.Convert();
        benchmark::ClobberMemory();
    }
}

void BM_ToRows(benchmark::State& state) {
    StagePath& p = Stages();
    for (auto _ : state) {
        p.Frame();
        p.Window();
        p.Transform();
        p.PowerAndAverage();
        p.MapToRows(); // converts, then the rows
        benchmark::ClobberMemory();
    }
}

// The drawing of a completed sweep without its computation: erase the trace on screen and
// the cursors, frame, grid and cursors again, both panels, the trace.
void RedrawOnce(ViewFixture& f) {
    spectrum::SpectrumPicture& picture = f.view->Picture();
    const auto surface = f.view->WindowSurface();
    picture.drawing.RedrawSpectrumArea(*surface);
    display::DrawReadoutPanel(f.doc, f.state, nullptr, *surface, picture.fields.plotRect);
    picture.labels.DrawSidePanel(*surface);
    picture.drawing.DrawVisibleTraces(*surface);
}

void BM_Redraw(benchmark::State& state) {
    ViewFixture& f = Linear();
    for (auto _ : state) {
        RedrawOnce(f);
    }
}

void BM_FullHdUpdate(benchmark::State& state, framework::Zoom zoom) {
    ViewFixture& f = LinearFullHd(zoom);
    for (auto _ : state) {
        f.view->OnUpdate(f.doc, core::kHintSweepComplete);
    }
}

void BM_FullHdRedraw(benchmark::State& state, framework::Zoom zoom) {
    ViewFixture& f = LinearFullHd(zoom);
    for (auto _ : state) {
        RedrawOnce(f);
    }
}

BENCHMARK(BM_ViewUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FullHdUpdate, 100, framework::Zoom::Percent100)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FullHdUpdate, fit, framework::Zoom::Fit)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FullHdRedraw, 100, framework::Zoom::Percent100)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FullHdRedraw, fit, framework::Zoom::Fit)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ViewUpdateInAWindow)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ViewUpdateLogAxis)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWindow)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWindowTransform)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ToPower)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ToConvert)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ToRows)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Redraw)->Unit(benchmark::kMicrosecond);

// Both paths from a restarted average over the same frame: the same power and the same rows.
bool SameResults() {
    ViewFixture& f = Linear();
    StagePath& p = Stages();
    f.Restart();
    f.view->OnUpdate(f.doc, core::kHintSweepComplete);
    p.analyzer.averageCount = 0;
    p.Frame();
    p.Window();
    p.Transform();
    p.PowerAndAverage();
    p.MapToRows();
    const bool samePower = std::memcmp(f.analyzer().power.get(), p.analyzer.power.get(),
                                       sizeof(float) * (kN / 2)) == 0;
    const auto viewRows = f.view->Computation().traceRows(0);
    const auto stageRows = p.computation.traceRows(0);
    const bool sameRows = viewRows.size() == stageRows.size() && viewRows.size() == kN / 2 &&
                          std::equal(viewRows.begin(), viewRows.end(), stageRows.begin());
    int distinct = 0; // the rows are a spectrum, not a flat line
    for (std::size_t i = 1; i < viewRows.size(); ++i) {
        distinct += viewRows[i] != viewRows[i - 1] ? 1 : 0;
    }
    const std::size_t drawn = f.view->Picture().drawing.PointsOnScreen(0);
    std::printf("view path and stage path: %s power, %s rows (%zu rows, %d changes, %zu points "
                "on screen)\n",
                samePower ? "the same" : "DIFFERENT", sameRows ? "the same" : "DIFFERENT",
                viewRows.size(), distinct, drawn);
    return samePower && sameRows && distinct > 100 && drawn == viewRows.size();
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    if (!SameResults()) {
        return 1;
    }
    benchsupport::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* what : {"BM_FullHdUpdate", "BM_FullHdRedraw"}) {
        const double fit = reporter.At(std::string(what) + "/fit");
        const double plain = reporter.At(std::string(what) + "/100");
        if (fit > 0 && plain > 0) {
            std::printf("%s on 1920 x 1080 at Fit (scale %.2f) against 100 %% (goal <= 1.5): "
                        "%.2f x\n",
                        what, LinearFullHd(framework::Zoom::Fit).view->Scale(), fit / plain);
        }
    }
    const double whole = reporter.At("BM_ViewUpdate");
    if (whole > 0) {
        std::printf("\nOne spectrum update at N = 8192 (linear axis, 4096 points), the whole "
                    "picture in the window: %.0f us, %.2f %% of the 55 ms period (goal <= 5 %%)\n",
                    whole, 100.0 * whole / kPeriodUs);
        const double windowed = reporter.At("BM_ViewUpdateInAWindow");
        if (windowed > 0) {
            std::printf("The same in a 1280 x 900 window: %.0f us, %.2f %% of the period\n",
                        windowed, 100.0 * windowed / kPeriodUs);
        }
        const double log = reporter.At("BM_ViewUpdateLogAxis");
        if (log > 0) {
            std::printf("The same on the logarithmic axis (512 columns): %.0f us, %.2f %% of the "
                        "period\n",
                        log, 100.0 * log / kPeriodUs);
        }
        const double frame = reporter.At("BM_Frame");
        const double window = reporter.At("BM_FrameWindow");
        const double transform = reporter.At("BM_FrameWindowTransform");
        const double power = reporter.At("BM_ToPower");
        const double convert = reporter.At("BM_ToConvert");
        const double rows = reporter.At("BM_ToRows");
        const double redraw = reporter.At("BM_Redraw");
        const struct {
            const char* name;
            double us;
        } stages[] = {{"frame and calibration", frame},
                      {"window", window - frame},
                      {"transform", transform - window},
                      {"power, normalisation, averaging", power - transform},
                      {"conversion to dB, readouts, scale", convert - power},
                      {"rows", rows - convert},
                      {"redraw of trace and panels", redraw}};
        // Each stage is timed on its own; their sum is the update split into its parts, and
        // differs from the whole by the window surface, the calls between the stages and the
        // noise of timings taken at different moments.
        double sum = 0;
        for (const auto& s : stages) {
            sum += s.us;
        }
        std::printf("Stages, whole picture in the window (cumulative timings, differences), as "
                    "shares of their sum %.0f us (the whole update: %.0f us):\n",
                    sum, whole);
        for (const auto& s : stages) {
            std::printf("  %-36s %8.1f us  %5.1f %%\n", s.name, s.us, 100.0 * s.us / sum);
        }
    }
    benchmark::Shutdown();
    return 0;
}
