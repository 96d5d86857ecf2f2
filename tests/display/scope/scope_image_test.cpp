// Rendered pictures of the scope view compared pixel for pixel with the PNG files under
// images/, and a printed page through the real QPrinter as PDF. Set QUIVEX_REGENERATE_IMAGES=1
// to write the images anew (then look at them before keeping them); a mismatch saves the
// picture drawn beside the build tree, under actual/.

#include "core/run_state.h"
#include "display/scope/quivex_view.h"
#include "display/scope/scope_commands.h"
#include "framework/qt/painter_surface.h"
#include "framework/qt/qt_print_service.h"
#include "scope_rig.h"
#include "support/golden_image.h"
#include "support/image_difference.h"

#include <QDir>
#include <QFontInfo>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

using namespace scopetest;

namespace {

constexpr double kPi = 3.14159265358979323846;

int Sine(int i, double amplitude, double period, double phase = 0) {
    return static_cast<int>(std::lround(amplitude * std::sin(2 * kPi * i / period + phase)));
}

int Triangle(int i, int amplitude, int period) {
    const int p = i % period;
    const int half = period / 2;
    const int rise = p < half ? p : period - p;
    return -amplitude + 2 * amplitude * rise / half;
}

void FillMeasurements(core::Measurements& m, float scale) {
    m.vrms = 3.535f * scale;
    m.vpp = 10.0f * scale;
    m.vpk = 5.0f * scale;
    m.vmin = -5.0f * scale;
    m.vdc = 0.012f * scale;
    m.vdb = 10.97f;
    m.period = 0.2f;
    m.frequency = 5.0f;
}

// The whole view as a repaint draws it, on an image of its total size.
QImage Render(ScopeRig& rig) {
    QImage image(700, 500, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        framework::PainterSurface surface(image);
        rig.picture().PrepareSurface({0, 0});
        rig.picture().Paint(surface);
    }
    return image;
}

// A sweep of 500 samples as the acquisition cycle delivers it.
void Sweep(ScopeRig& rig) {
    rig.Update(core::kHintNewSweep);
    rig.live.samplesRead = {250, 250};
    rig.Update(core::kHintNewSamples);
    rig.live.samplesRead = {500, 500};
    rig.Update(core::kHintNewSamples);
    rig.Update(core::kHintSweepComplete);
}

void CompareWithImage(const QImage& actual, const QString& name) {
    testsupport::CompareWithGoldenImage(actual, name, QStringLiteral(QUIVEX_SCOPE_IMAGES),
                                        QStringLiteral(QUIVEX_SCOPE_ACTUAL));
}

bool Dark(const QImage& image, int x, int y) {
    return qGray(image.pixel(x, y)) < 160;
}

// A dark pixel within one pixel of (x, y) across the line's direction.
bool DarkNear(const QImage& image, int x, int y, bool horizontalLine) {
    for (int d = -1; d <= 1; ++d) {
        if (horizontalLine ? Dark(image, x, y + d) : Dark(image, x + d, y)) {
            return true;
        }
    }
    return false;
}

// The graticule frame of a printed page at `pixelsPerUnit` device pixels per hundredth of an
// inch, with the picture's origin `origin` hundredths from the page's top-left corner.
void CheckFrame(const QImage& page, double pixelsPerUnit, QPoint origin) {
    const auto px = [&](int logical, int offset) {
        return static_cast<int>(std::lround((logical + offset) * pixelsPerUnit));
    };
    const int left = px(60, origin.x());
    const int right = px(560, origin.x());
    const int top = px(60, origin.y());
    const int bottom = px(300, origin.y());
    for (int x = left + 2; x < right - 1; x += 7) {
        QVERIFY2(DarkNear(page, x, top, true),
                 qPrintable(QStringLiteral("top edge at x %1").arg(x)));
        QVERIFY2(DarkNear(page, x, bottom, true),
                 qPrintable(QStringLiteral("bottom edge at x %1").arg(x)));
    }
    for (int y = top + 2; y < bottom - 1; y += 7) {
        QVERIFY2(DarkNear(page, left, y, false),
                 qPrintable(QStringLiteral("left edge at y %1").arg(y)));
        QVERIFY2(DarkNear(page, right, y, false),
                 qPrintable(QStringLiteral("right edge at y %1").arg(y)));
    }
    // Left of the markers and above the panel lines the page is blank.
    const int blankRight = px(40, origin.x());
    const int blankBottom = px(0, origin.y());
    for (int y = 0; y < page.height(); y += 3) {
        for (int x = 0; x < blankRight; x += 3) {
            QVERIFY2(!Dark(page, x, y),
                     qPrintable(QStringLiteral("ink at (%1, %2)").arg(x).arg(y)));
        }
    }
    for (int y = 0; y < blankBottom; y += 3) {
        for (int x = 0; x < page.width(); x += 3) {
            QVERIFY2(!Dark(page, x, y),
                     qPrintable(QStringLiteral("ink at (%1, %2)").arg(x).arg(y)));
        }
    }
}

// Values whose texts change length: the state before (later false) and after a change.
constexpr int kReadoutValue = 0;
constexpr int kCursorVoltage = 1;
void Change(ScopeRig& rig, int change, bool later) {
    switch (change) {
    case kReadoutValue: // "-468.750 mV    " then "  1.406 V " in the readout table
        rig.core.state.liveMeasurements[0].vrms = later ? 1.40625f : -0.46875f;
        break;
    default: // row 157 reads -462.500 mV at 500 mV/div, -4.625 V at 5 V/div
        rig.live.channels[0].vdivIndex = later ? 1 : 4;
        rig.picture().cursors.SetCursorFromPixel(0, 40, 157);
        rig.picture().cursors.SetCursorFromPixel(1, 60, 10);
        break;
    }
}

} // namespace

class ScopeImageTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        for (const framework::StockFont font :
             {framework::StockFont::Fixed, framework::StockFont::Proportional}) {
            const QFont& f = framework::PainterSurface::StockQFont(font);
            QVERIFY2(QFontInfo(f).family() == f.family(),
                     qPrintable("the font " + f.family() +
                                " is missing (Debian: fonts-dejavu-core); "
                                "the pictures would be drawn with " +
                                QFontInfo(f).family()));
        }
    }

    // A sine on channel 1 and a triangle on channel 2 with their measurements.
    void sweepOfAKnownSignal() {
        ScopeRig rig;
        rig.Fill([](int i) { return Sine(i, 90, 100); },
                 [](int i) { return Triangle(i, 60, 250); });
        rig.live.channels[1].position = -40;
        rig.live.sweep.triggerMode = 1;
        rig.live.sweep.triggerLevel = 25;
        FillMeasurements(rig.core.state.liveMeasurements[0], 1.0f);
        FillMeasurements(rig.core.state.liveMeasurements[1], 0.5f);
        rig.view->OnUpdate(rig.live, core::kHintErase);
        Sweep(rig);
        CompareWithImage(Render(rig), "sweep");
    }

    void xyFigure() {
        ScopeRig rig;
        // A circle: equal periods a quarter period apart, channel 2 a little smaller.
        rig.Fill([](int i) { return Sine(i, 100, 125); },
                 [](int i) { return Sine(i, 80, 125, kPi / 2); });
        rig.live.channels[1].position = 20;
        rig.fields().xyMode = 1;
        rig.view->OnUpdate(rig.live, core::kHintErase);
        Sweep(rig);
        CompareWithImage(Render(rig), "xy");
    }

    void expansionTenWithBothCursors() {
        ScopeRig rig;
        rig.live.sweep.sampleIntervalNs = 20000; // 1 ms/div
        rig.live.sweep.delaySeconds = 0.002f;
        rig.Fill([](int i) { return Sine(i, 100, 20); }, [](int i) { return Triangle(i, 40, 16); });
        rig.fields().expansion = 10;
        rig.picture().cursors.SetCursorFromPixel(0, 120, 40);
        rig.picture().cursors.SetCursorFromPixel(1, 380, 200);
        rig.Update(core::kHintRedraw);
        Sweep(rig);
        CompareWithImage(Render(rig), "expansion10-cursors");
    }

    // A text drawn over a longer one at the same place leaves nothing of it behind: the
    // picture after the change equals the one drawn with the new values from the start. Each
    // row draws the old picture, changes a value and draws the update that shows it.
    void shorterTextsLeaveNoLettersBehind_data() {
        QTest::addColumn<int>("change");
        QTest::addColumn<int>("hint");
        QTest::newRow("readout value") << kReadoutValue << int{core::kHintSweepComplete};
        QTest::newRow("cursor voltage") << kCursorVoltage << int{core::kHintRedraw};
    }
    void shorterTextsLeaveNoLettersBehind() {
        QFETCH(int, change);
        QFETCH(int, hint);
        const auto state = [change](ScopeRig& rig, bool later) { Change(rig, change, later); };
        // Drawn over the old values, or with the new ones from the start.
        const auto draw = [&](bool over) {
            ScopeRig rig; // one at a time: the scripted driver is the only one
            state(rig, false);
            QImage image = over ? Render(rig) : QImage();
            state(rig, true);
            if (!over) {
                image = Render(rig);
            }
            framework::PainterSurface surface(image);
            rig.picture().Update(surface, static_cast<core::UpdateHint>(hint));
            return image;
        };
        const QImage drawnOver = draw(true);
        const QImage drawnFresh = draw(false);
        const QString difference = testsupport::ImageDifference(drawnOver, drawnFresh);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // A log document, not live: its own logged measurements, shown from division 2, with
    // logging switched on.
    void replayedDocument() {
        ScopeRig rig;
        auto replay = rig.core.NewDocument();
        QVERIFY(rig.core.state.liveDocument != replay.get());
        replay->timeText = "09:15:02";
        replay->dateText = "03/14/24";
        replay->sweep.recordLength = 1000;
        replay->sweep.location = 2;
        replay->channels[0].vdivIndex = 3;
        replay->channels[1].coupling = 1;
        replay->channels[1].mode = 3; // ADD: drawn as stored
        for (std::size_t i = 0; i < 1000; ++i) {
            replay->sampleBuffers[0][i] = static_cast<int16_t>(Sine(static_cast<int>(i), 50, 200));
            replay->sampleBuffers[1][i] =
                static_cast<int16_t>(Triangle(static_cast<int>(i), 100, 400));
        }
        replay->samplesRead = {1000, 1000};
        FillMeasurements(replay->loggedMeasurements[0], 2.0f);
        FillMeasurements(replay->loggedMeasurements[1], 0.1f);
        FillMeasurements(rig.core.state.liveMeasurements[0], 99.0f); // never shown here
        rig.core.log.on = true;
        rig.core.log.fileName = "log00007.012";
        display::CQuivexView view(*replay, rig.services, rig.runSweepViewDialog);
        view.Picture().cursors.SetCursorFromPixel(0, 200, 100);
        framework::RecordingSurface s;
        view.Picture().Update(s, core::kHintRedraw);
        QImage image(700, 500, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            framework::PainterSurface surface(image);
            view.Picture().Paint(surface);
        }
        CompareWithImage(image, "replay");
    }

    // The page through the real QPrinter to PDF, 8 x 10.5 inches without margins: the picture
    // is 7 x 5 inches, 1 inch from the left and 0.75 inch from the top.
    void printedPageToPdf() {
        const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
        QTemporaryDir dir;
        ScopeRig rig;
        rig.FillRamps();
        Sweep(rig);
        framework::QtPrintService printing(nullptr, [](QPrinter&, QWidget*) { return true; });
        QPrinter& printer = printing.Printer();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath("page.pdf"));
        QVERIFY(printer.setPageLayout(QPageLayout(QPageSize(QSizeF(8, 10.5), QPageSize::Inch),
                                                  QPageLayout::Portrait, QMarginsF(0, 0, 0, 0))));
        QCOMPARE(printer.pageRect(QPrinter::Inch).size(), QSizeF(8, 10.5));
        rig.services.printing = &printing;
        rig.Rebuild();
        rig.Update(core::kHintNewSweep);
        rig.SweepTo(500);
        QVERIFY(rig.view->HandleCommand(display::cmd::kPrint));
        QCOMPARE(rig.core.state.runState, uint16_t{0});
        QVERIFY(rig.messages.shown.empty());
        QVERIFY(QFileInfo(dir.filePath("page.pdf")).size() > 0);
        if (pdftoppm.isEmpty()) {
            QSKIP("pdftoppm (Debian: poppler-utils) is not installed; the PDF is not checked");
        }
        QProcess convert;
        convert.start(pdftoppm, {"-r", "100", "-png", "-singlefile", dir.filePath("page.pdf"),
                                 dir.filePath("page")});
        QVERIFY(convert.waitForFinished(30000));
        QCOMPARE(convert.exitCode(), 0);
        const QImage page(dir.filePath("page.png"));
        QDir().mkpath(QStringLiteral(QUIVEX_SCOPE_ACTUAL));
        page.save(QStringLiteral(QUIVEX_SCOPE_ACTUAL "/printed-page.png"), "PNG"); // to look at
        QCOMPARE(page.size(), QSize(800, 1050));
        CheckFrame(page, 1.0, {100, 75});
    }

    // The same page on a 300 dpi image through the same code: one unit is 3 pixels.
    void printedPageOnAnImage() {
        ScopeRig rig;
        rig.FillRamps();
        Sweep(rig);
        QImage image(2400, 3150, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            framework::PainterSurface surface(image);
            framework::PrintPage page{surface, 300, 300, {2400, 3150}, 1};
            rig.picture().PrintPage(page);
        }
        CheckFrame(image, 3.0, {100, 75});
        QVERIFY(Dark(image, 480, 405));   // the corner, exactly
        QVERIFY(Dark(image, 1980, 1125)); // the opposite corner
        QVERIFY(!Dark(image, 482, 407));
    }
};

QTEST_MAIN(ScopeImageTest)
#include "scope_image_test.moc"
