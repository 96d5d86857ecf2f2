// The scope view exported as PNG, SVG and PDF files: the whole picture a repaint draws at the
// window's size, read back by Qt's image reader, an XML reader and poppler's pdftoppm; the
// view's own picture is left as it was.

#include "display/scope/scope_image_export.h"
#include "scope_rig.h"
#include "support/temp_dir.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamReader>
#include <QtTest>
#include <cmath>

using namespace scopetest;

namespace {

constexpr double kPi = 3.14159265358979323846;

// The known signal of the golden image sweep.png: a sine on channel 1 and a triangle on
// channel 2, with their measurements, as the acquisition cycle delivers them.
void KnownSweep(ScopeRig& rig) {
    rig.Fill([](int i) { return static_cast<int>(std::lround(90 * std::sin(2 * kPi * i / 100))); },
             [](int i) {
                 const int p = i % 250;
                 const int rise = p < 125 ? p : 250 - p;
                 return -60 + 120 * rise / 125;
             });
    rig.live.channels[1].position = -40;
    rig.live.sweep.triggerMode = 1;
    rig.live.sweep.triggerLevel = 25;
    for (int c = 0; c < 2; ++c) {
        const float scale = c == 0 ? 1.0f : 0.5f;
        core::Measurements& m = rig.core.state.liveMeasurements[c];
        m.vrms = 3.535f * scale;
        m.vpp = 10.0f * scale;
        m.vpk = 5.0f * scale;
        m.vmin = -5.0f * scale;
        m.vdc = 0.012f * scale;
        m.vdb = 10.97f;
        m.period = 0.2f;
        m.frequency = 5.0f;
    }
    rig.view->OnUpdate(rig.live, core::kHintErase);
    rig.Update(core::kHintNewSweep);
    rig.live.samplesRead = {250, 250};
    rig.Update(core::kHintNewSamples);
    rig.live.samplesRead = {500, 500};
    rig.Update(core::kHintNewSamples);
    rig.Update(core::kHintSweepComplete);
}

// Shows the view at `size`; the window (its image) is smaller when scroll bars take room.
bool Show(ScopeRig& rig, QSize size) {
    rig.view->resize(size);
    rig.view->show();
    return QTest::qWaitForWindowExposed(rig.view.get());
}

int PixelsDiffering(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) {
        return -1;
    }
    int n = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            n += (a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF) ? 1 : 0;
        }
    }
    return n;
}

bool Bluish(QRgb p) {
    return qBlue(p) > 160 && qRed(p) < 120 && qGreen(p) < 120;
}

} // namespace

class ScopeImageExportTest : public QObject {
    Q_OBJECT

private slots:
    // In a window larger than the picture, the PNG is the golden picture of the sweep on the
    // window's background, and the view keeps what it records about its screen.
    void pngIsTheWholePicture() {
        ScopeRig rig;
        KnownSweep(rig);
        QVERIFY(Show(rig, {720, 520}));
        rig.view->InvalidateErase();
        const QImage screen = rig.view->WindowImage().copy();
        const display::ScopeFields before = rig.fields();

        testsupport::TempDir dir;
        const std::string path = dir / "view.png";
        const display::ImageExportResult r =
            display::ExportViewImage(*rig.view, display::ImageFormat::Png, path);
        QVERIFY2(r.ok, r.message.c_str());
        const QImage png =
            QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
        const QImage golden = QImage(QStringLiteral(QUIVEX_SCOPE_IMAGES "/sweep.png"))
                                  .convertToFormat(QImage::Format_RGB32);
        QVERIFY(!golden.isNull());
        QCOMPARE(png.size(), QSize(720, 520));
        QCOMPARE(PixelsDiffering(png.copy(0, 0, 700, 500), golden), 0);
        QImage blank(720, 520, QImage::Format_RGB32);
        blank.fill(Qt::white);
        QImage margin = png.copy();
        {
            QPainter painter(&margin);
            painter.fillRect(0, 0, 700, 500, Qt::white);
        }
        QCOMPARE(PixelsDiffering(margin, blank), 0);

        QCOMPARE(PixelsDiffering(rig.view->WindowImage(), screen), 0);
        QVERIFY(rig.fields().lastMarkerRows == before.lastMarkerRows);
        QVERIFY(rig.fields().lastCursorLines == before.lastCursorLines);
        QVERIFY(rig.fields().scrollOffset == before.scrollOffset);
    }

    // An export between a setting change and the view's next update leaves the screen's
    // record alone: the update still erases the markers that are on screen.
    void exportBeforeAnUpdateKeepsTheScreensRecord() {
        ScopeRig rig;
        KnownSweep(rig);
        QVERIFY(Show(rig, {720, 520}));
        rig.view->InvalidateErase();
        rig.live.channels[0].position = 60;
        rig.live.sweep.triggerLevel = -50;
        testsupport::TempDir dir;
        QVERIFY(display::ExportViewImage(*rig.view, display::ImageFormat::Png, dir / "v.png").ok);
        rig.view->OnUpdate(rig.live, core::kHintRedraw);
        const QImage updated = rig.view->WindowImage().copy();
        rig.view->InvalidateErase();
        QCOMPARE(PixelsDiffering(updated, rig.view->WindowImage()), 0);
    }

    // A smaller, scrolled window exports what its own full repaint shows, at its size.
    void pngFollowsTheWindowSizeAndScroll() {
        ScopeRig rig;
        KnownSweep(rig);
        QVERIFY(Show(rig, {420, 300}));
        QVERIFY(rig.view->WindowImage().width() < 420 && rig.view->WindowImage().height() < 300);
        rig.view->ScrollTo({150, 90});
        QVERIFY(rig.view->ScrollPosition().x > 0 && rig.view->ScrollPosition().y > 0);
        rig.view->InvalidateErase();
        const QImage screen = rig.view->WindowImage().copy();

        testsupport::TempDir dir;
        const std::string path = dir / "scrolled.png";
        QVERIFY(display::ExportViewImage(*rig.view, display::ImageFormat::Png, path).ok);
        const QImage png =
            QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(png.size(), screen.size());
        QCOMPARE(PixelsDiffering(png, screen), 0);
    }

    // The SVG is well-formed XML, its view box the window, with one polyline per trace of every
    // sample column in the trace's colour.
    void svgHoldsTheTracePolylines() {
        ScopeRig rig;
        KnownSweep(rig);
        QVERIFY(Show(rig, {720, 520}));
        testsupport::TempDir dir;
        const std::string path = dir / "view.svg";
        const display::ImageExportResult r =
            display::ExportViewImage(*rig.view, display::ImageFormat::Svg, path);
        QVERIFY2(r.ok, r.message.c_str());

        QFile file(QString::fromStdString(path));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&file);
        QString viewBox;
        QString stroke;
        std::map<QString, int> longest; // stroke colour -> most points in one polyline
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement()) {
                continue;
            }
            const QXmlStreamAttributes a = xml.attributes();
            if (xml.name() == QLatin1String("svg")) {
                viewBox = a.value("viewBox").toString();
            } else if (xml.name() == QLatin1String("g") && a.hasAttribute("stroke")) {
                stroke = a.value("stroke").toString().toLower();
            } else if (xml.name() == QLatin1String("polyline")) {
                const int points = static_cast<int>(
                    a.value("points").toString().split(' ', Qt::SkipEmptyParts).size());
                longest[stroke] = std::max(longest[stroke], points);
            }
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QCOMPARE(viewBox, QStringLiteral("0 0 720 520"));
        QCOMPARE(longest["#0000ff"], 500);
        QCOMPARE(longest["#ff0000"], 500);
    }

    // The PDF is one page of the window's size in points; poppler draws it with the traces
    // where the PNG has them.
    void pdfDrawsTheSamePicture() {
        const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
        QVERIFY2(!pdftoppm.isEmpty(), "pdftoppm is missing (Debian: poppler-utils)");
        ScopeRig rig;
        KnownSweep(rig);
        QVERIFY(Show(rig, {720, 520}));
        testsupport::TempDir dir;
        const std::string pdf = dir / "view.pdf";
        const std::string png = dir / "view.png";
        const display::ImageExportResult r =
            display::ExportViewImage(*rig.view, display::ImageFormat::Pdf, pdf);
        QVERIFY2(r.ok, r.message.c_str());
        QVERIFY(display::ExportViewImage(*rig.view, display::ImageFormat::Png, png).ok);

        QProcess run;
        run.start(pdftoppm, {"-r", "72", "-png", "-singlefile", QString::fromStdString(pdf),
                             QString::fromStdString(dir / "page")});
        QVERIFY(run.waitForFinished(30000));
        QCOMPARE(run.exitCode(), 0);
        const QImage page =
            QImage(QString::fromStdString(dir / "page.png")).convertToFormat(QImage::Format_RGB32);
        const QImage drawn =
            QImage(QString::fromStdString(png)).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(page.size(), QSize(720, 520));
        // Every blue trace pixel of the PNG has a bluish pixel next to it on the page.
        int blue = 0;
        int matched = 0;
        for (int y = 1; y < 519; ++y) {
            for (int x = 1; x < 719; ++x) {
                if ((drawn.pixel(x, y) & 0xFFFFFF) != 0x0000FF) {
                    continue;
                }
                ++blue;
                bool near = false;
                for (int dy = -1; dy <= 1 && !near; ++dy) {
                    for (int dx = -1; dx <= 1 && !near; ++dx) {
                        near = Bluish(page.pixel(x + dx, y + dy));
                    }
                }
                matched += near ? 1 : 0;
            }
        }
        QVERIFY(blue > 500);
        QVERIFY2(matched == blue, qPrintable(QStringLiteral("%1 of %2").arg(matched).arg(blue)));
    }

    void unwritablePathsFail() {
        ScopeRig rig;
        testsupport::TempDir dir;
        dir.Touch("plain", "kept");
        for (const auto format :
             {display::ImageFormat::Png, display::ImageFormat::Svg, display::ImageFormat::Pdf}) {
            for (const std::string& path : {dir / "missing/view.out", dir / "plain/view.out"}) {
                const display::ImageExportResult r =
                    display::ExportViewImage(*rig.view, format, path);
                QVERIFY(!r.ok);
                QVERIFY2(r.message.find(path) != std::string::npos, r.message.c_str());
            }
        }
        QVERIFY(dir.Names() == std::set<std::string>{"plain"});
    }
};

QTEST_MAIN(ScopeImageExportTest)
#include "scope_image_export_test.moc"
