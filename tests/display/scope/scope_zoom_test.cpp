// The scope view shown larger or smaller: clicks and arrow keys give the cursors of 100 % at
// every zoom; a sweep with cursors drawn incrementally at a zoom is the picture a full redraw
// draws (no trails of half-erased pixels), kept as PNG files under images/ for 200 % and Fit;
// the exported picture is the one of 100 %.

#include "core/run_state.h"
#include "display/scope/scope_image_export.h"
#include "framework/qt/painter_surface.h"
#include "scope_rig.h"
#include "support/golden_image.h"
#include "support/image_difference.h"
#include "support/shown_view.h"
#include "support/temp_dir.h"
#include "support/zoomed_view.h"

#include <QImage>
#include <QtTest>
#include <cmath>

using namespace scopetest;
using framework::Zoom;

Q_DECLARE_METATYPE(framework::Zoom)

namespace {

constexpr double kPi = 3.14159265358979323846;

void Show(ScopeRig& rig, Zoom zoom, QSize size) {
    testsupport::ShowView(*rig.view, size, zoom);
}

// A sweep as the acquisition cycle delivers it, drawn on the window as it comes.
void Sweep(ScopeRig& rig, double phase) {
    rig.Fill(
        [phase](int i) {
            return static_cast<int>(std::lround(90 * std::sin(2 * kPi * i / 100 + phase)));
        },
        [phase](int i) {
            return static_cast<int>(std::lround(50 * std::cos(2 * kPi * i / 170 + phase)));
        });
    for (int c = 0; c < 2; ++c) {
        core::Measurements& m = rig.core.state.liveMeasurements[c];
        m.vrms = static_cast<float>(3.5 + phase);
        m.vpp = static_cast<float>(10.0 - phase);
        m.frequency = 5.0f;
        m.period = 0.2f;
    }
    rig.view->OnUpdate(rig.live, core::kHintNewSweep);
    rig.live.samplesRead = {250, 250};
    rig.view->OnUpdate(rig.live, core::kHintNewSamples);
    rig.live.samplesRead = {500, 500};
    rig.view->OnUpdate(rig.live, core::kHintNewSamples);
    rig.view->OnUpdate(rig.live, core::kHintSweepComplete);
}

void ClickGraticule(ScopeRig& rig, Qt::MouseButton button, int px, int py) {
    testsupport::ClickPage(*rig.view, button, QPoint(kLeft + px, kTop + py));
}

// The cursors and readings after each of a row of clicks, in the dead bands and on the
// edges, and then of arrow keys, at `zoom`.
std::vector<testsupport::PlacedCursors> ClicksAndKeys(Zoom zoom, QSize window) {
    ScopeRig rig;
    Show(rig, zoom, window);
    return testsupport::CursorsAfter(
        rig, QPoint(kLeft, kTop),
        {{Qt::LeftButton, {100, 50}},
         {Qt::LeftButton, {499, 50}},
         {Qt::LeftButton, {510, 50}},
         {Qt::LeftButton, {530, 50}},
         {Qt::LeftButton, {-20, 50}},
         {Qt::LeftButton, {100, 250}},
         {Qt::LeftButton, {100, 261}},
         {Qt::LeftButton, {100, 0}},
         {Qt::LeftButton, {0, 120}},
         {Qt::RightButton, {300, 200}},
         {Qt::RightButton, {1, 239}},
         {Qt::RightButton, {377, 11}}},
        {Qt::Key_Left, Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down, Qt::Key_Down});
}

void CompareWithImage(const QImage& picture, const QString& name) {
    testsupport::CompareWithGoldenImage(picture, name, QStringLiteral(QUIVEX_SCOPE_IMAGES),
                                        QStringLiteral(QUIVEX_SCOPE_ACTUAL));
}

} // namespace

class ScopeZoomTest : public QObject {
    Q_OBJECT

private slots:
    // The same clicks, in the dead bands and on the edges, and the same keys give the same
    // cursors and readings as at 100 %.
    void clicksAndKeysGiveTheCursorsOf100_data() {
        QTest::addColumn<Zoom>("zoom");
        QTest::newRow("150 %") << Zoom::Percent150;
        QTest::newRow("200 %") << Zoom::Percent200;
        QTest::newRow("fit") << Zoom::Fit;
    }
    void clicksAndKeysGiveTheCursorsOf100() {
        QFETCH(Zoom, zoom);
        const auto want = ClicksAndKeys(Zoom::Percent100, {720, 520});
        // A window larger than the picture: below 100 % some units have no pixel of their own.
        const auto got = ClicksAndKeys(zoom, {780, 580});
        testsupport::CompareWithTheCursorsOf100(got, want);
    }

    // Two sweeps drawn incrementally with cursors placed and moved between them, then the
    // picture a full redraw gives: every pixel the same, at every zoom.
    void incrementalDrawingAtAZoomLeavesNoTrails_data() {
        QTest::addColumn<Zoom>("zoom");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QString>("image");
        QTest::newRow("100 %") << Zoom::Percent100 << QSize(720, 520) << QString();
        QTest::newRow("150 %") << Zoom::Percent150 << QSize(760, 560) << QString();
        QTest::newRow("200 %") << Zoom::Percent200 << QSize(760, 560)
                               << QStringLiteral("zoom200-cursors");
        QTest::newRow("fit") << Zoom::Fit << QSize(780, 580) << QStringLiteral("zoomfit-cursors");
    }
    void incrementalDrawingAtAZoomLeavesNoTrails() {
        QFETCH(Zoom, zoom);
        QFETCH(QSize, window);
        QFETCH(QString, image);
        ScopeRig rig;
        rig.core.state.eraseEachSweep = 1; // no persistence: the screen holds one sweep
        Show(rig, zoom, window);
        rig.view->OnUpdate(rig.live, core::kHintErase);
        Sweep(rig, 0.0);
        ClickGraticule(rig, Qt::LeftButton, 120, 40);
        ClickGraticule(rig, Qt::RightButton, 180, 150);
        rig.view->ScrollTo({0, 0});
        Sweep(rig, 0.7);
        QTest::keyClick(rig.view.get(), Qt::Key_Right);
        QTest::keyClick(rig.view.get(), Qt::Key_Down);
        rig.live.channels[0].position = 20; // the markers move
        rig.view->OnUpdate(rig.live, core::kHintRedraw);
        Sweep(rig, 1.3);
        const QImage incremental = rig.view->WindowImage().copy();
        rig.view->InvalidateErase();
        // Where a cursor line crosses the graticule's dots a full redraw and an update draw
        // them in another order, at 100 % as at any zoom; those lines are left out.
        const auto& cursor = rig.view->Fields().cursorPixels[0];
        const double perUnit = rig.view->Scale();
        const auto near = [](double unit, int line) { return std::abs(unit - line) < 1.5; };
        const QString difference =
            testsupport::ImageDifference(incremental, rig.view->WindowImage(), [&](int x, int y) {
                const double column = (x + 0.5) / perUnit - kLeft;
                const double row = (y + 0.5) / perUnit - kTop;
                return !near(column, cursor[0]) && !near(column, cursor[2]) &&
                       !near(row, cursor[1]) && !near(row, cursor[3]);
            });
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        if (!image.isEmpty()) {
            CompareWithImage(incremental, image);
        }
    }

    // The exported picture is drawn at 100 % whatever the window shows.
    void exportIsUnchangedByTheZoom() {
        ScopeRig rig;
        Show(rig, Zoom::Percent200, {720, 520});
        rig.view->OnUpdate(rig.live, core::kHintErase);
        Sweep(rig, 0.0);
        ClickGraticule(rig, Qt::LeftButton, 120, 40);
        rig.view->ScrollTo({0, 0});
        testsupport::TempDir dir;
        const display::ImageExportResult r =
            display::ExportViewImage(*rig.view, display::ImageFormat::Png, dir / "zoomed.png");
        QVERIFY2(r.ok, r.message.c_str());
        QImage atOwnSize(720, 520, QImage::Format_RGB32);
        atOwnSize.fill(Qt::white);
        {
            framework::PainterSurface surface(atOwnSize);
            rig.picture().PrepareSurface({0, 0});
            rig.picture().Paint(surface);
        }
        const QImage exported = QImage(QString::fromStdString(dir / "zoomed.png"))
                                    .convertToFormat(QImage::Format_RGB32);
        // The window's size in its own pixels, whatever the screen's device-pixel ratio.
        QCOMPARE(exported.size(), rig.view->CanvasWidget().size());
        const QString difference = testsupport::ImageDifference(exported.copy(0, 0, 700, 500),
                                                                atOwnSize.copy(0, 0, 700, 500));
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }
};

QTEST_MAIN(ScopeZoomTest)
#include "scope_zoom_test.moc"
