// The spectrum view shown larger or smaller: clicks and arrow keys give the cursors of 100 %
// at every zoom; spectra with cursors drawn incrementally at a zoom are the picture a full
// redraw draws (no trails of half-erased pixels), kept as PNG files under images/ for 200 %
// and Fit; the exported picture is the one of 100 %.

#include "framework/qt/painter_surface.h"
#include "spectrum/view/spectrum_export.h"
#include "spectrum_rig.h"
#include "support/golden_image.h"
#include "support/image_difference.h"
#include "support/shown_view.h"
#include "support/zoomed_view.h"

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

using namespace spectrumtest;
using framework::Zoom;

Q_DECLARE_METATYPE(framework::Zoom)

namespace {

void Show(SpectrumRig& rig, Zoom zoom, QSize size) {
    testsupport::ShowView(*rig.view, size, zoom);
}

// A sweep of a signal with harmonics, drawn on the window as the acquisition cycle reports it.
void Sweep(SpectrumRig& rig, double amplitude) {
    rig.Fill(0, [amplitude](int i) {
        const double t = 2 * std::numbers::pi * i / 40.0;
        return std::lround(amplitude * std::sin(t) + 16 * std::sin(3 * t + 0.4) +
                           6 * std::sin(5 * t + 1.1));
    });
    rig.view->OnUpdate(rig.live, core::kHintNewSweep);
    rig.view->OnUpdate(rig.live, core::kHintSweepComplete);
}

void ClickPlot(SpectrumRig& rig, Qt::MouseButton button, int px, int py) {
    const framework::Rect& plot = rig.fields().plotRect;
    testsupport::ClickPage(*rig.view, button, QPoint(plot.left + px, plot.top + py));
}

// The cursors and readings after each of a row of clicks, in the dead bands and on the
// edges, and then of arrow keys, at `zoom`.
std::vector<testsupport::PlacedCursors> ClicksAndKeys(Zoom zoom, QSize window) {
    SpectrumRig rig;
    Show(rig, zoom, window);
    Sweep(rig, 80);
    const framework::Rect& plot = rig.fields().plotRect;
    return testsupport::CursorsAfter(
        rig, QPoint(plot.left, plot.top),
        {{Qt::LeftButton, {100, 50}},
         {Qt::LeftButton, {511, 50}},
         {Qt::LeftButton, {522, 50}},
         {Qt::LeftButton, {552, 50}},
         {Qt::LeftButton, {-20, 50}},
         {Qt::LeftButton, {100, 600}},
         {Qt::LeftButton, {100, 621}},
         {Qt::LeftButton, {0, 0}},
         {Qt::RightButton, {300, 200}},
         {Qt::RightButton, {1, 599}},
         {Qt::RightButton, {377, 11}}},
        {Qt::Key_Left, Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down, Qt::Key_Down});
}

void CompareWithImage(const QImage& picture, const QString& name) {
    testsupport::CompareWithGoldenImage(picture, name, QStringLiteral(QUIVEX_SPECTRUM_IMAGES),
                                        QStringLiteral(QUIVEX_SPECTRUM_ACTUAL));
}

} // namespace

class SpectrumZoomTest : public QObject {
    Q_OBJECT

private slots:
    void clicksAndKeysGiveTheCursorsOf100_data() {
        QTest::addColumn<Zoom>("zoom");
        QTest::newRow("150 %") << Zoom::Percent150;
        QTest::newRow("200 %") << Zoom::Percent200;
    }
    void clicksAndKeysGiveTheCursorsOf100() {
        QFETCH(Zoom, zoom);
        const auto want = ClicksAndKeys(Zoom::Percent100, {760, 580});
        const auto got = ClicksAndKeys(zoom, {760, 580});
        testsupport::CompareWithTheCursorsOf100(got, want);
    }

    // Spectra drawn one after another with cursors placed and moved between them, then the
    // picture a full redraw gives: the same pixels, at every zoom.
    void incrementalDrawingAtAZoomLeavesNoTrails_data() {
        QTest::addColumn<Zoom>("zoom");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QString>("image");
        QTest::newRow("100 %") << Zoom::Percent100 << QSize(760, 580) << QString();
        QTest::newRow("150 %") << Zoom::Percent150 << QSize(760, 580) << QString();
        QTest::newRow("200 %") << Zoom::Percent200 << QSize(760, 580)
                               << QStringLiteral("zoom200-cursors");
        QTest::newRow("fit") << Zoom::Fit << QSize(780, 580) << QStringLiteral("zoomfit-cursors");
    }
    void incrementalDrawingAtAZoomLeavesNoTrails() {
        QFETCH(Zoom, zoom);
        QFETCH(QSize, window);
        QFETCH(QString, image);
        SpectrumRig rig;
        Show(rig, zoom, window);
        Sweep(rig, 80);
        ClickPlot(rig, Qt::LeftButton, 60, 120);
        ClickPlot(rig, Qt::RightButton, 140, 330);
        rig.view->ScrollTo({0, 0});
        Sweep(rig, 60);
        QTest::keyClick(rig.view.get(), Qt::Key_Right);
        QTest::keyClick(rig.view.get(), Qt::Key_Down);
        Sweep(rig, 95);
        const QImage incremental = rig.view->WindowImage().copy();
        rig.view->InvalidateErase();
        const QString difference =
            testsupport::ImageDifference(incremental, rig.view->WindowImage());
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        if (!image.isEmpty()) {
            CompareWithImage(incremental, image);
        }
    }

    // The exported picture is drawn at 100 % whatever the window shows.
    void exportIsUnchangedByTheZoom() {
        SpectrumRig rig;
        Show(rig, Zoom::Percent200, {760, 580});
        Sweep(rig, 80);
        ClickPlot(rig, Qt::LeftButton, 60, 120);
        rig.view->ScrollTo({0, 0});
        QTemporaryDir dir;
        const std::string path = dir.filePath("zoomed.png").toStdString();
        const framework::ExportResult result =
            spectrum::ExportSpectrumImage(*rig.view, framework::ImageFormat::Png, path);
        QVERIFY2(result.ok, result.message.c_str());
        const framework::Size size = rig.picture().TotalSize();
        QImage atOwnSize(size.width, size.height, QImage::Format_RGB32);
        atOwnSize.fill(Qt::white);
        {
            framework::PainterSurface surface(atOwnSize);
            rig.picture().PaintOffScreen(surface, {0, 0});
        }
        const QImage exported =
            QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
        // The window's size in its own pixels, whatever the screen's device-pixel ratio.
        QCOMPARE(exported.size(), rig.view->CanvasWidget().size());
        const QSize shared = exported.size().boundedTo(atOwnSize.size());
        const QString difference =
            testsupport::ImageDifference(exported.copy(QRect(QPoint(0, 0), shared)),
                                         atOwnSize.copy(QRect(QPoint(0, 0), shared)));
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }
};

QTEST_MAIN(SpectrumZoomTest)
#include "spectrum_zoom_test.moc"
