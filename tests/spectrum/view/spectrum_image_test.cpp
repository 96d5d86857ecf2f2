// Rendered pictures of the spectrum view compared pixel for pixel with the PNG files under
// images/, and a printed page through the real QPrinter as PDF. Set QUIVEX_REGENERATE_IMAGES=1
// to write the images anew (then look at them before keeping them); a mismatch saves the
// picture drawn beside the build tree, under actual/.

#include "framework/qt/painter_surface.h"
#include "framework/qt/qt_print_service.h"
#include "spectrum/view/spectrum_commands.h"
#include "spectrum/view/spectrum_export.h"
#include "spectrum_rig.h"
#include "support/golden_image.h"

#include <QDir>
#include <QFontInfo>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace spectrumtest;

namespace {

void FillMeasurements(core::Measurements& m, float scale) {
    m.vrms = 3.535f * scale;
    m.vpp = 10.0f * scale;
    m.vpk = 5.0f * scale;
    m.vmin = -5.0f * scale;
    m.vdc = 0.012f * scale;
    m.vdb = 10.97f;
    m.period = 0.0008f;
    m.frequency = 1250.0f;
}

// A sine of 1250 Hz with its third and fifth harmonics and a little noise (a fixed sequence).
void FillSignal(SpectrumRig& rig) {
    unsigned noise = 12345;
    rig.Fill(0, [&noise](int i) {
        noise = noise * 1103515245u + 12345u;
        const double t = 2 * std::numbers::pi * i / 40.0;
        const double n = static_cast<double>((noise >> 16) % 7) - 3.0;
        return std::lround(80 * std::sin(t) + 16 * std::sin(3 * t + 0.4) +
                           6 * std::sin(5 * t + 1.1) + n);
    });
    FillMeasurements(rig.core.state.liveMeasurements[0], 1.0f);
    FillMeasurements(rig.core.state.liveMeasurements[1], 0.5f);
}

void CompareWithImage(const QImage& actual, const QString& name) {
    testsupport::CompareWithGoldenImage(actual, name, QStringLiteral(QUIVEX_SPECTRUM_IMAGES),
                                        QStringLiteral(QUIVEX_SPECTRUM_ACTUAL));
}

bool Dark(const QImage& image, int x, int y) {
    return x >= 0 && y >= 0 && x < image.width() && y < image.height() &&
           qGray(image.pixel(x, y)) < 160;
}

bool DarkNear(const QImage& image, int x, int y, bool horizontalLine) {
    for (int d = -1; d <= 1; ++d) {
        if (horizontalLine ? Dark(image, x, y + d) : Dark(image, x + d, y)) {
            return true;
        }
    }
    return false;
}

} // namespace

class SpectrumImageTest : public QObject {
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

    // dB on the linear axis, 1024 points, Hanning, averaging over three sweeps.
    void decibelsLinear() {
        SpectrumRig rig;
        rig.Setup([](spectrum::SpectrumSetupValues& v) {
            v.sizeChoice = 2;
            v.windowChoice = 2;
            v.averageChoice = 1;
        });
        FillSignal(rig);
        for (int i = 0; i < 3; ++i) {
            rig.Sweep();
        }
        rig.Update(core::kHintRedraw);
        CompareWithImage(rig.Render(), "db-linear");
    }

    // dB on the logarithmic axis with both cursors around the fundamental: the band and
    // distortion readouts and the cursor block.
    void decibelsLogarithmicWithCursors() {
        SpectrumRig rig;
        rig.Setup([](spectrum::SpectrumSetupValues& v) {
            v.sizeChoice = 3;
            v.logChecked = 1;
        });
        FillSignal(rig);
        rig.Sweep();
        rig.Update(core::kHintRedraw);
        spectrum::SpectrumCursors& c = rig.picture().cursors;
        // 1250 Hz lies at 128 log10(1250 / 10) = 268 on the axis from 10 Hz.
        c.PlaceSpectrumCursor(0, 262, 120);
        c.PlaceSpectrumCursor(1, 274, 330);
        rig.Sweep();
        rig.Update(core::kHintRedraw);
        QCOMPARE(rig.computation().bandShown(), 1);
        QCOMPARE(rig.computation().distortionShown(), 1);
        CompareWithImage(rig.Render(), "db-log-cursors");
    }

    // Every mW decade the scale can reach fits the 55 units left of the plot in the font it is
    // drawn in: drawn right-aligned at x = 55, its first character lies at x >= 0. (Leading
    // blanks only overwrite older texts and may fall outside.)
    void mwScaleTopFitsTheMargin() {
        const QFontMetrics metrics(
            framework::PainterSurface::StockQFont(framework::StockFont::Proportional));
        float decade = 0.001f;
        for (int k = -3; k <= 38; ++k) {
            spectrum::VerticalScale s;
            s.chooseMilliwatts(decade);
            const std::string text = spectrum::SpectrumLabels::ScaleTopText(s.scaleTop, false);
            const std::string ink = text.substr(text.find_first_not_of(' '));
            QVERIFY2(metrics.horizontalAdvance(QString::fromStdString(ink)) <= 55, text.c_str());
            decade *= 10.0f;
        }
    }

    // File > Export of the picture: the whole window as a repaint draws it, and the window's
    // record of what it shows (and must erase) is left as it was.
    void exportedPictureIsTheRepaintedWindow() {
        SpectrumRig rig;
        FillSignal(rig);
        const framework::Size size = rig.picture().TotalSize();
        rig.view->resize(size.width + 20, size.height + 20);
        rig.view->show();
        QVERIFY(QTest::qWaitForWindowExposed(rig.view.get()));
        rig.view->OnUpdate(rig.live, core::kHintSweepComplete);
        rig.picture().cursors.PlaceSpectrumCursor(0, 100, 200);
        rig.view->OnUpdate(rig.live, core::kHintRedraw);
        rig.picture().cursors.PlaceSpectrumCursor(0, 300, 400); // not drawn on screen yet
        const std::size_t onScreen = rig.picture().drawing.PointsOnScreen(0);
        const auto lines = rig.fields().lastCursorLines;
        QVERIFY(onScreen > 0);
        QCOMPARE(lines[0], int16_t{100});

        QTemporaryDir dir;
        const std::string path = dir.filePath("spectrum.png").toStdString();
        const framework::ExportResult result =
            spectrum::ExportSpectrumImage(*rig.view, framework::ImageFormat::Png, path);
        QVERIFY2(result.ok, result.message.c_str());
        const QImage exported =
            QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(exported.size(), rig.view->WindowImage().size());
        QCOMPARE(rig.picture().drawing.PointsOnScreen(0), onScreen);
        QCOMPARE(rig.fields().lastCursorLines, lines);
        QCOMPARE(exported.copy(0, 0, size.width, size.height), rig.Render());
    }

    // The page through the real QPrinter to PDF, 8 x 10.5 inches without margins: the picture
    // fills 7 inches across from half an inch in, and, the page being shorter than 8.6 inches
    // plus two, 9.5 inches down from half an inch.
    void printedPageToPdf() {
        const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
        QTemporaryDir dir;
        SpectrumRig rig;
        framework::QtPrintService printing(nullptr, [](QPrinter&, QWidget*) { return true; });
        QPrinter& printer = printing.Printer();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath("page.pdf"));
        QVERIFY(printer.setPageLayout(QPageLayout(QPageSize(QSizeF(8, 10.5), QPageSize::Inch),
                                                  QPageLayout::Portrait, QMarginsF(0, 0, 0, 0))));
        rig.services.printing = &printing;
        rig.view =
            std::make_unique<spectrum::CWspecView>(rig.live, rig.services, rig.runSetupDialog);
        rig.view->OnInitialUpdate();
        FillSignal(rig);
        rig.Sweep();
        QVERIFY(rig.view->HandleCommand(spectrum::cmd::kPrint));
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
        QDir().mkpath(QStringLiteral(QUIVEX_SPECTRUM_ACTUAL));
        page.save(QStringLiteral(QUIVEX_SPECTRUM_ACTUAL "/printed-page.png"), "PNG"); // to look at
        QCOMPARE(page.size(), QSize(800, 1050));
        // Logical x to 700 pixels over 712 units, y to 950 pixels over 860, from (50, 50).
        const auto px = [](int x) { return static_cast<int>(std::lround(50 + x * 700.0 / 712)); };
        const auto py = [](int y) { return static_cast<int>(std::lround(50 + y * 950.0 / 860)); };
        for (int x = px(60) + 3; x < px(572) - 2; x += 7) {
            QVERIFY2(DarkNear(page, x, py(60), true), qPrintable(QString("top at %1").arg(x)));
            QVERIFY2(DarkNear(page, x, py(660), true), qPrintable(QString("bottom at %1").arg(x)));
        }
        for (int y = py(60) + 3; y < py(660) - 2; y += 7) {
            QVERIFY2(DarkNear(page, px(60), y, false), qPrintable(QString("left at %1").arg(y)));
            QVERIFY2(DarkNear(page, px(572), y, false), qPrintable(QString("right at %1").arg(y)));
        }
        // The half-inch margins at the left and top, and nothing below the picture.
        for (int y = 0; y < page.height(); y += 2) {
            for (int x = 0; x < page.width(); x += 2) {
                if (x < 50 || y < 50 || y > py(860) + 1) {
                    QVERIFY2(!Dark(page, x, y), qPrintable(QString("ink at %1, %2").arg(x).arg(y)));
                }
            }
        }
        // The trace inside the frame is blue.
        int blue = 0;
        for (int y = py(60) + 2; y < py(660) - 1; ++y) {
            for (int x = px(60) + 2; x < px(572) - 1; ++x) {
                const QColor c = page.pixelColor(x, y);
                blue += c.blue() > 150 && c.red() < 100 && c.green() < 100 ? 1 : 0;
            }
        }
        QVERIFY(blue > 100);
    }
};

QTEST_MAIN(SpectrumImageTest)
#include "spectrum_image_test.moc"
