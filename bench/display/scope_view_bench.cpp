// The scope view on its real window image (the view created and shown offscreen):
// - an incremental update (hint 3) that adds 50 samples to both traces, through the view's
//   own path (window surface, conversion of the visible window, one polyline per channel),
//   against a bare QPainter that draws the same two polylines on an image of the same size
//   and format, painter set-up counted on both sides. Goal: ours at most 1.5 x the bare one.
//   Both are first checked to paint the same pixels over a whole window of updates.
// - a full repaint with both traces, grid, markers, cursors and both panels, as a share of
//   the 55 ms acquisition period. Aim: under 5 %.
// - on a 1920 x 1080 window, a whole sweep of updates and a full repaint at Fit against the
//   same at 100 %. Goal: Fit at most 1.5 x.

#include "core/acquisition_cycle.h"
#include "core/program_state.h"
#include "core/quivex_doc.h"
#include "core/run_state.h"
#include "display/scope/quivex_view.h"
#include "ratio_reporter.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kStep = 50;    // samples per update
constexpr int kWindow = 500; // samples across the graticule
constexpr double kPeriodUs = 55000.0;

struct Fixture {
    core::ProgramState state;
    core::DriverApi driver; // never called: no acquisition step runs here
    core::AcquisitionCycle cycle{state, driver};
    core::CQuivexDoc doc{state};
    display::ViewServices services{.state = state, .cycle = cycle};
    std::unique_ptr<display::CQuivexView> view;
    int read = 0; // samples read in the running sweep

    explicit Fixture(QSize window = {720, 520}, framework::Zoom zoom = framework::Zoom::Percent100) {
        doc.OnNewDocument();
        for (std::size_t i = 0; i < doc.sampleBuffers[0].size(); ++i) {
            const double t = static_cast<double>(i);
            doc.sampleBuffers[0][i] = static_cast<int16_t>(std::lround(100 * std::sin(t / 16)));
            doc.sampleBuffers[1][i] = static_cast<int16_t>(static_cast<int>(i % 160) - 80);
        }
        doc.timeText = "12:00:00";
        doc.dateText = "01/02/24";
        view = std::make_unique<display::CQuivexView>(doc, services);
        view->SetZoom(zoom);
        view->resize(window);
        view->show();
        QApplication::processEvents();
        view->OnInitialUpdate();
        view->OnUpdate(doc, core::kHintNewSweep);
    }

    // One acquisition step's worth: 50 more samples, drawn as a hint 3 update. A new sweep
    // starts after the window is full.
    void Hint3() {
        read += kStep;
        if (read > kWindow) {
            read = kStep;
            display::ScopeFields& f = view->Picture().fields;
            f.prevCount = 0;
            f.curCount = 0;
        }
        doc.samplesRead = {read, read};
        view->OnUpdate(doc, core::kHintNewSamples);
    }
};

// Never destroyed: the view must not outlive the application object of main().
Fixture& Shared() {
    static Fixture* const fixture = new Fixture;
    return *fixture;
}

// A view on a full-HD window at `zoom`; never destroyed, as above.
Fixture& LargeAt(framework::Zoom zoom) {
    static Fixture* const atFit = new Fixture({1920, 1080}, framework::Zoom::Fit);
    static Fixture* const at100 = new Fixture({1920, 1080}, framework::Zoom::Percent100);
    return zoom == framework::Zoom::Fit ? *atFit : *at100;
}

// The segments the view draws over one window: update k joins offset 50k - 1 to 50k + 49.
struct Reference {
    std::vector<QPoint> segments[2][kWindow / kStep];
    QImage image;

    explicit Reference(const Fixture& f) {
        for (int ch = 0; ch < 2; ++ch) {
            const auto& samples = f.doc.sampleBuffers[static_cast<std::size_t>(ch)];
            for (int k = 0; k < kWindow / kStep; ++k) {
                for (int j = std::max(0, k * kStep - 1); j < (k + 1) * kStep; ++j) {
                    const int row = std::clamp(
                        f.state.SampleToRow(samples[static_cast<std::size_t>(j)], 240), 0, 240);
                    segments[ch][k].push_back(QPoint(60 + j, 60 + row));
                }
            }
        }
        image = f.view->WindowImage().copy();
    }

    void Draw(int k) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        QPen pen(QColor(0, 0, 255));
        pen.setWidth(0);
        pen.setCosmetic(true);
        painter.setPen(pen);
        painter.drawPolyline(segments[0][k].data(), static_cast<int>(segments[0][k].size()));
        pen.setColor(QColor(255, 0, 0));
        painter.setPen(pen);
        painter.drawPolyline(segments[1][k].data(), static_cast<int>(segments[1][k].size()));
    }
};

Reference& SharedReference() {
    static Reference reference(Shared());
    return reference;
}

void BM_ViewHint3(benchmark::State& state) {
    Fixture& f = Shared();
    for (auto _ : state) {
        f.Hint3();
    }
}

void BM_BarePolyline(benchmark::State& state) {
    Reference& r = SharedReference();
    int k = 0;
    for (auto _ : state) {
        r.Draw(k);
        k = (k + 1) % (kWindow / kStep);
    }
}

// Both traces in full, grid, markers, both cursors and both panels.
void BM_FullRepaint(benchmark::State& state) {
    Fixture& f = Shared();
    display::ScopeFields& fields = f.view->Picture().fields;
    f.view->Picture().cursors.SetCursorFromPixel(0, 120, 60);
    f.view->Picture().cursors.SetCursorFromPixel(1, 380, 200);
    f.doc.samplesRead = {kWindow, kWindow};
    f.view->OnUpdate(f.doc, core::kHintRedraw);
    if (fields.curCount != static_cast<unsigned>(kWindow) || fields.redrawPending != 0) {
        state.SkipWithError("the traces are not complete");
        return;
    }
    for (auto _ : state) {
        f.view->InvalidateErase();
    }
}

// A whole sweep of hint 3 updates, then a full repaint, on the large window.
void BM_LargeSweep(benchmark::State& state, framework::Zoom zoom) {
    Fixture& f = LargeAt(zoom);
    if (f.view->width() != 1920 || f.view->height() != 1080) {
        state.SkipWithError("the window is not 1920 x 1080");
        return;
    }
    for (auto _ : state) {
        for (int k = 0; k < kWindow / kStep; ++k) {
            f.Hint3();
        }
    }
}
void BM_LargeRepaint(benchmark::State& state, framework::Zoom zoom) {
    Fixture& f = LargeAt(zoom);
    f.doc.samplesRead = {kWindow, kWindow};
    f.view->OnUpdate(f.doc, core::kHintRedraw);
    for (auto _ : state) {
        f.view->InvalidateErase();
    }
}

BENCHMARK(BM_ViewHint3)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LargeSweep, 100, framework::Zoom::Percent100)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LargeSweep, fit, framework::Zoom::Fit)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LargeRepaint, 100, framework::Zoom::Percent100)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LargeRepaint, fit, framework::Zoom::Fit)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BarePolyline)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMicrosecond);

// One whole window of updates on both sides from the same picture gives the same pixels.
bool SamePixels() {
    Fixture& f = Shared();
    Reference& r = SharedReference();
    r.image = f.view->WindowImage().copy();
    for (int k = 0; k < kWindow / kStep; ++k) {
        f.Hint3();
        r.Draw(k);
    }
    const QImage& ours = f.view->WindowImage();
    long differing = 0;
    long traced = 0;
    for (int y = 0; y < ours.height(); ++y) {
        for (int x = 0; x < ours.width(); ++x) {
            const QRgb a = ours.pixel(x, y) & 0xFFFFFF;
            differing += a != (r.image.pixel(x, y) & 0xFFFFFF) ? 1 : 0;
            traced += a == 0x0000FF || a == 0xFF0000 ? 1 : 0;
        }
    }
    std::printf("one window of updates: %ld trace pixels, %ld pixels differ from the bare "
                "polylines\n",
                traced, differing);
    return differing == 0 && traced > 2 * kWindow;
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
    if (!SamePixels()) {
        return 1;
    }
    benchsupport::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ours = reporter.At("BM_ViewHint3");
    const double bare = reporter.At("BM_BarePolyline");
    const double repaint = reporter.At("BM_FullRepaint");
    if (ours > 0 && bare > 0) {
        std::printf("\nIncremental update against the bare polylines (ours / bare; goal <= 1.5): "
                    "%.2f x\n",
                    ours / bare);
    }
    if (repaint > 0) {
        std::printf("Full repaint: %.0f us, %.2f %% of the 55 ms period (aim < 5 %%)\n", repaint,
                    100.0 * repaint / kPeriodUs);
    }
    for (const char* what : {"BM_LargeSweep", "BM_LargeRepaint"}) {
        const double fit = reporter.At(std::string(what) + "/fit");
        const double plain = reporter.At(std::string(what) + "/100");
        if (fit > 0 && plain > 0) {
            std::printf("%s on 1920 x 1080 at Fit (scale %.2f) against 100 %% (goal <= 1.5): "
                        "%.2f x\n",
                        what, LargeAt(framework::Zoom::Fit).view->Scale(), fit / plain);
        }
    }
    benchmark::Shutdown();
    return 0;
}
