// The widget half of the framework: surfaces, the scrolling view's window image, the main
// window's documents and windows, control bars, status panes and the recent-file list.

#include "framework/qt/dialog_bar.h"
#include "framework/qt/document_template.h"
#include "framework/qt/document_window.h"
#include "framework/qt/mdi_main_window.h"
#include "framework/qt/painter_surface.h"
#include "framework/qt/qt_control_bars.h"
#include "framework/qt/qt_print_service.h"
#include "framework/qt/qt_services.h"
#include "framework/qt/recent_files.h"
#include "framework/qt/scrolling_view.h"
#include "framework/qt/status_panes.h"
#include "framework/recording_surface.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QFontInfo>
#include <QImage>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPaintEvent>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <map>

using namespace framework;

// Registers the enum with Qt's meta-type system so that QTest::addColumn and QFETCH can carry it
// in the alignment table. The macro has to stand at global scope, ahead of the first use of the
// type.
Q_DECLARE_METATYPE(framework::HAlign)
Q_DECLARE_METATYPE(framework::VAlign)

namespace {

// Counts its documents, so a test sees when one is destroyed.
struct CountedDocument : Document {
    // The counter belongs to the test and is held by reference, so it must be declared before
    // whatever owns the documents. Destructors running late would otherwise write to a dead int.
    explicit CountedDocument(int& alive) : alive_(alive) { ++alive_; }
    ~CountedDocument() override { --alive_; }
    int& alive_;
};

// Draws a black frame; counts its paints and its updates.
class FrameView : public ScrollingView {
public:
    // 700 x 500 is larger than the 300 x 200 windows the tests open, which leaves room for the
    // view to scroll.
    explicit FrameView(Document& d) : ScrollingView(d) { SetTotalSize({700, 500}); }
    int draws = 0;
    // The hint of each update in the order received, so a test can check both how many updates
    // came and what they carried.
    std::vector<int> hints;
    void OnUpdate(Document&, int hint) override { hints.push_back(hint); }

protected:
    // The rectangle excludes its right and bottom edge, so the frame covers logical pixels 10 to
    // 19 and leaves its inside unpainted. The scrolling test relies on (10,10) being black and
    // (15,15) being background.
    void OnDraw(Surface& s) override {
        ++draws;
        s.SetPen({PenStyle::Solid, {0, 0, 0}, 0});
        s.DrawRectangle({10, 10, 20, 20});
    }
};

// Builds a template whose two factories make a CountedDocument and a FrameView. The lambda keeps a
// reference to alive, so the int must outlive the template and its documents. Tests cast the view
// back to FrameView, which holds as long as the second factory returns that type.
DocumentTemplate CountingTemplate(int& alive) {
    return DocumentTemplate(
        1, "\nDoc\nTest Document\n", [&alive] { return std::make_unique<CountedDocument>(alive); },
        [](Document& d, QWidget*) { return new FrameView(d); });
}

// Drops the alpha byte, because QImage::pixel reports 0xFF there for an opaque image and a
// comparison with a plain 0xRRGGBB value would fail.
QRgb Pixel(const QImage& image, int x, int y) {
    return image.pixel(x, y) & 0xFFFFFF;
}

} // namespace

// Qt Test runs the private slots as test functions. A slot ending in _data fills the table for the
// slot with the same name before the suffix, so such pairs must be renamed together. The class has
// no members, so each test builds its own state.
class FrameworkQtTest : public QObject {
    Q_OBJECT

private slots:
    void recordingSurfaceKeepsPensFontsAndCoordinates() {
        RecordingSurface s;
        s.SetPen({PenStyle::Dot, {0, 0, 255}, 0});
        s.DrawLine({60, 60}, {560, 60});
        // Neither the start point nor a new pen is given here: the line must start at (560,60) and
        // still be dotted.
        s.LineTo({560, 300});
        s.SetPen({PenStyle::Dash, {255, 0, 0}, 0});
        s.DrawRectangle({60, 60, 561, 301});
        s.SetFont(StockFont::Proportional);
        s.SetTextAlign(HAlign::Right, VAlign::Bottom);
        s.SetBackgroundColor({192, 192, 192});
        s.DrawText({560, 58}, "10 mS");

        const auto lines = s.OfKind(DrawnPrimitive::Kind::Line);
        QCOMPARE(lines.size(), std::size_t{2});
        QCOMPARE(lines[1].from, (Point{560, 60})); // LineTo continues from the last end
        QCOMPARE(lines[1].pen.style, PenStyle::Dot);
        QCOMPARE(s.OfKind(DrawnPrimitive::Kind::Rectangle).at(0).pen.color, (Color{255, 0, 0}));
        const DrawnPrimitive text = s.OfKind(DrawnPrimitive::Kind::Text).at(0);
        QCOMPARE(text.font, StockFont::Proportional);
        // The recording surface counts 7 units per character and 16 per line, so the five
        // characters measure 35 x 16. Right and bottom alignment put the anchor (560,58) at the
        // box's lower right corner, giving 525,42 to 560,58.
        QCOMPARE(text.rect, (Rect{560 - 5 * 7, 58 - 16, 560, 58}));
        QCOMPARE(text.background, (Color{192, 192, 192}));
        QCOMPARE(s.TextExtent("abc"), (Size{21, 16}));
    }

    void textBoxFollowsTheAlignment_data() {
        QTest::addColumn<framework::HAlign>("h");
        QTest::addColumn<framework::VAlign>("v");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        QTest::newRow("left top") << HAlign::Left << VAlign::Top << 100 << 50;
        // Centring moves the box left by half its width, 100 - 40 / 2 = 80. The baseline lies 13
        // below the top of the box, so the top is 50 - 13 = 37.
        QTest::newRow("centre baseline") << HAlign::Center << VAlign::Baseline << 80 << 37;
        // The anchor is the lower right corner here: 100 - 40 = 60 and 50 - 16 = 34.
        QTest::newRow("right bottom") << HAlign::Right << VAlign::Bottom << 60 << 34;
    }
    void textBoxFollowsTheAlignment() {
        QFETCH(framework::HAlign, h);
        QFETCH(framework::VAlign, v);
        QFETCH(int, left);
        QFETCH(int, top);
        // The arguments are the anchor, the text's size and the distance from the box's top to the
        // baseline. Just the baseline row depends on the 13.
        const Rect box = AlignedTextBox({100, 50}, {40, 16}, 13, h, v);
        QCOMPARE(box, (Rect{left, top, left + 40, top + 16}));
    }

    void mappingScalesWindowOntoViewport() {
        Mapping m;
        m.windowOrigin = {0, 0};
        m.windowExtent = {700, 500};
        m.viewportOrigin = {100, 50};
        m.viewportExtent = {4200, 3000}; // 7 x 5 inches at 600 dpi
        QCOMPARE(m.ToDevice({0, 0}), (Point{100, 50}));
        QCOMPARE(m.ToDevice({700, 500}), (Point{4300, 3050}));
        // Both axes scale by 6, since 4200 / 700 and 3000 / 500 are equal. So 35 * 6 + 100 = 310
        // and 10 * 6 + 50 = 110.
        QCOMPARE(m.ToDevice({35, 10}), (Point{310, 110}));
        QCOMPARE(Mapping::Identity().ToDevice({7, 9}), (Point{7, 9}));
    }

    void painterSurfaceDrawsPensAndOpaqueTexts() {
        QImage image(100, 60, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            // The inner block ends the surface before the pixels are read, so no painter is still
            // at work on the image.
            PainterSurface s(image);
            s.SetPen({PenStyle::Solid, {0, 0, 255}, 0});
            s.DrawLine({0, 5}, {99, 5});
            s.SetPen({PenStyle::Dot, {255, 0, 0}, 0});
            s.DrawLine({0, 10}, {99, 10});
            s.SetPen({PenStyle::Solid, {0, 0, 0}, 0});
            s.DrawRectangle({20, 20, 30, 30}); // right and bottom exclusive
            s.SetBackgroundColor({0, 255, 0});
            s.SetTextColor({0, 0, 0});
            s.DrawText({40, 30}, "W");
        }
        QCOMPARE(Pixel(image, 50, 5), QRgb(0x0000FF));
        // Counts the red pixels along the dotted line. The bounds are loose so that the exact dot
        // pattern does not matter: a solid line would give about 100 and a missing one 0.
        int red = 0;
        for (int x = 0; x < 100; ++x) {
            red += Pixel(image, x, 10) == 0xFF0000 ? 1 : 0;
        }
        QVERIFY(red > 20 && red < 80); // dotted: on and off
        QCOMPARE(Pixel(image, 20, 20), QRgb(0));
        // With the right and bottom edge excluded, the far corner of the outline is (29,29), and
        // (30,30) must stay white.
        QCOMPARE(Pixel(image, 29, 29), QRgb(0));
        QCOMPARE(Pixel(image, 30, 30), QRgb(0xFFFFFF));
        QCOMPARE(Pixel(image, 25, 25), QRgb(0xFFFFFF)); // outline only
        // The pixel is one row below the anchor (40,30), at the left edge of the text, where the
        // background colour shows beside the glyph.
        QCOMPARE(Pixel(image, 40, 31), QRgb(0x00FF00)); // the text's box is filled
    }

    // A polyline is its segments: recorded one line each, painted in one call.
    void polylineDrawsItsSegments() {
        const Point points[] = {{0, 5}, {50, 5}, {50, 40}};
        RecordingSurface r;
        r.SetPen({PenStyle::Solid, {0, 0, 255}, 0});
        r.Polyline(points, 3);
        const auto lines = r.OfKind(DrawnPrimitive::Kind::Line);
        QCOMPARE(lines.size(), std::size_t{2});
        QCOMPARE(lines[0].from, (Point{0, 5}));
        QCOMPARE(lines[1].from, (Point{50, 5}));
        QCOMPARE(lines[1].to, (Point{50, 40}));
        // This counter goes up once per call, not per segment: three points gave two lines but one
        // polyline.
        QCOMPARE(r.polylines, 1);
        QCOMPARE(r.CurrentPosition(), (Point{50, 40}));
        r.Polyline(points, 1); // one point only moves there
        QCOMPARE(r.OfKind(DrawnPrimitive::Kind::Line).size(), std::size_t{2});
        QCOMPARE(r.CurrentPosition(), (Point{0, 5}));

        QImage image(60, 50, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            PainterSurface s(image);
            s.SetPen({PenStyle::Solid, {0, 0, 255}, 0});
            s.Polyline(points, 3);
            // Polyline must leave the current position at its last point, (50,40). The line to
            // (0,40) then passes (25,40), which is checked below.
            s.LineTo({0, 40}); // goes on from the last point
            // A pen of style None must leave no trace, even though it has a colour. The hidden
            // line would cross (20,20), which is expected to stay white.
            s.SetPen({PenStyle::None, {255, 0, 0}, 0});
            const Point hidden[] = {{0, 20}, {40, 20}};
            s.Polyline(hidden, 2);
        }
        QCOMPARE(Pixel(image, 25, 5), QRgb(0x0000FF));
        QCOMPARE(Pixel(image, 50, 20), QRgb(0x0000FF));
        QCOMPARE(Pixel(image, 25, 40), QRgb(0x0000FF));
        QCOMPARE(Pixel(image, 20, 20), QRgb(0xFFFFFF));
    }

    // Both surfaces tell what is in force, so that drawing code can put it back.
    void surfacesTellWhatIsInForce() {
        QImage image(10, 10, QImage::Format_RGB32);
        PainterSurface painter(image);
        RecordingSurface recording;
        Mapping m;
        // The extents are negative on both sides of the mapping, so the comparison below also
        // shows that the signs come back as they were set.
        m.windowExtent = {700, -500};
        m.viewportExtent = {4200, -3000};
        // The casts give both list entries the same pointer type; without them the braced list
        // would have no single element type to loop over.
        for (Surface* s : {static_cast<Surface*>(&painter), static_cast<Surface*>(&recording)}) {
            // A fresh surface must report the identity mapping before anything is set, because
            // drawing code that saves and restores the mapping may read it first.
            QCOMPARE(s->CurrentMapping(), Mapping::Identity());
            s->SetPen({PenStyle::Dash, {1, 2, 3}, 0});
            s->SetTextAlign(HAlign::Right, VAlign::Baseline);
            s->SetTextColor({4, 5, 6});
            s->SetMapping(m);
            QCOMPARE(s->CurrentPen(), (Pen{PenStyle::Dash, {1, 2, 3}, 0}));
            QCOMPARE(s->TextHAlign(), HAlign::Right);
            QCOMPARE(s->TextVAlign(), VAlign::Baseline);
            QCOMPARE(s->TextColor(), (Color{4, 5, 6}));
            QCOMPARE(s->CurrentMapping(), m);
        }
    }

    // The stock fonts are named families at a fixed pixel size, so pictures are the same on
    // every machine; the metrics are the font's own.
    void stockFontsArePinned() {
        const QFont& fixed = PainterSurface::StockQFont(StockFont::Fixed);
        const QFont& proportional = PainterSurface::StockQFont(StockFont::Proportional);
        // QFontInfo names the font that was really matched, while QFont::family would just repeat
        // the request. A machine without the DejaVu fonts therefore fails here and not in some
        // later picture comparison.
        QCOMPARE(QFontInfo(fixed).family(), QStringLiteral("DejaVu Sans Mono"));
        QCOMPARE(QFontInfo(proportional).family(), QStringLiteral("DejaVu Sans"));
        QCOMPARE(fixed.pixelSize(), PainterSurface::kFontPixelHeight);
        // Without antialiasing the glyph edges have no blended shades, which keeps text pixels
        // comparable.
        QVERIFY(fixed.styleStrategy() & QFont::NoAntialias);
        QImage image(10, 10, QImage::Format_RGB32);
        PainterSurface s(image);
        s.SetFont(StockFont::Fixed);
        const int cell = s.TextExtent("M").width;
        QVERIFY(cell > 0);
        // In a fixed-pitch font narrow and wide characters, the dot included, take the same cell,
        // so four characters measure exactly four cells.
        QCOMPARE(s.TextExtent("Mi.W").width, 4 * cell);
        QCOMPARE(s.Metrics().height, QFontMetrics(fixed).height());
        s.SetFont(StockFont::Proportional);
        QVERIFY(s.TextExtent("iiii").width < s.TextExtent("MMMM").width);
    }

    // The Qt preview draws the pages on its own printer whenever it needs them and returns
    // when closed.
    void printPreviewPaintsAndReturnsWhenClosed() {
        QtPrintService printing(nullptr);
        int paints = 0;
        Size drawable;
        int dpi = 0;
        // The hook gets the preview widget before Preview blocks, which is the test's chance to
        // arrange for it to be closed. The timer is a child of the preview and ends with it.
        printing.SetPreviewHook([&](QWidget& preview) {
            auto* timer = new QTimer(&preview);
            connect(timer, &QTimer::timeout, &preview, [&] {
                // The preview stays open until the page callback has run at least once; closing it
                // earlier could end the test with nothing painted.
                if (paints > 0) {
                    preview.close();
                }
            });
            timer->start(10);
            // A fallback for a preview that never paints: it is closed after ten seconds, so the
            // test fails on the paint count and does not hang.
            QTimer::singleShot(10000, &preview, [&preview] { preview.close(); });
        });
        printing.Preview(1, [&](PrintPage& page) {
            ++paints;
            drawable = page.drawable;
            dpi = page.dotsPerInchX;
            page.surface.SetPen({PenStyle::Solid, {0, 0, 0}, 0});
            page.surface.DrawLine({0, 0}, {100, 100});
        });
        QVERIFY(paints >= 1);
        QVERIFY(dpi > 0);
        QVERIFY(drawable.width > 0 && drawable.height > 0);
    }

    void printingToAnUnwritableFileFails() {
        // The callback takes the place of the print dialog and accepts at once, so the test needs
        // no user and ShowPrintDialog returns true.
        QtPrintService printing(nullptr, [](QPrinter&, QWidget*) { return true; });
        printing.Printer().setOutputFormat(QPrinter::PdfFormat);
        printing.Printer().setOutputFileName(QStringLiteral("/nonexistent-dir/page.pdf"));
        QVERIFY(printing.ShowPrintDialog());
        int paints = 0;
        // The output directory does not exist, so printing cannot start. The failure must be
        // reported through the return value, before the page callback is called for the first
        // time.
        QVERIFY(!printing.PrintPages(1, [&](PrintPage&) { ++paints; }));
        QCOMPARE(paints, 0);
    }

    void renderPngWritesAFile() {
        QTemporaryDir dir;
        const QString path = dir.filePath("frame.png");
        QVERIFY(RenderPng(
            {40, 30}, {255, 255, 255},
            [](Surface& s) {
                s.FillRect({0, 0, 10, 10}, {255, 0, 0});
            },
            path));
        // The file is loaded again, so the size and colour checks cover what was written and not
        // just the image in memory.
        const QImage back(path);
        QCOMPARE(back.size(), QSize(40, 30));
        QCOMPARE(Pixel(back, 5, 5), QRgb(0xFF0000));
        // An image without width and height cannot be written, and RenderPng must say so by
        // returning false.
        QVERIFY(!RenderPng(
            {0, 0}, {}, [](Surface&) {}, path));
    }

    void windowImageKeepsDrawingUntilErased() {
        Document document;
        FrameView view(document);
        view.resize(300, 200);
        view.show();
        // The view does its first drawing while it is being shown. Waiting for the exposure keeps
        // that out of the count taken on the next line.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const int drawsBefore = view.draws;
        {
            // The surface draws into the window image, and the block ends it before the image is
            // read.
            auto s = view.WindowSurface(); // drawing outside paint
            s->FillRect({100, 100, 110, 110}, {255, 0, 0});
        }
        QCOMPARE(Pixel(view.WindowImage(), 105, 105), QRgb(0xFF0000));
        view.repaint(); // a repaint shows the image; it does not redraw the view
        QCOMPARE(Pixel(view.WindowImage(), 105, 105), QRgb(0xFF0000));
        QCOMPARE(Pixel(view.grab().toImage(), 105, 105), QRgb(0xFF0000));
        QCOMPARE(view.draws, drawsBefore);

        // The count is checked without running the event loop, so the redraw must happen inside
        // this call. The red square is not part of OnDraw and therefore disappears.
        view.InvalidateErase(); // cleared to the background and drawn again
        QCOMPARE(view.draws, drawsBefore + 1);
        QCOMPARE(Pixel(view.WindowImage(), 105, 105), QRgb(0xFFFFFF));
        QCOMPARE(Pixel(view.WindowImage(), 10, 10), QRgb(0));

        // The frame's corner at logical (10,10) now lands on window pixel (5,5). Window pixel
        // (10,10) shows logical (15,15), which is inside the outline and therefore white.
        view.ScrollTo({5, 5}); // logical coordinates move with the scroll position
        QCOMPARE(view.ScrollPosition(), (Point{5, 5}));
        QCOMPARE(Pixel(view.WindowImage(), 5, 5), QRgb(0));
        QCOMPARE(Pixel(view.WindowImage(), 10, 10), QRgb(0xFFFFFF));
    }

    // Drawing outside paint repaints the part of the window it changed, not the whole window.
    void windowSurfaceRepaintsWhatItDrew() {
        // Collects the areas of the paint events sent to the watched widget. It returns false so
        // that the widget still gets the events and paints as usual.
        struct PaintRects : QObject {
            QRegion painted;
            bool eventFilter(QObject*, QEvent* event) override {
                if (event->type() == QEvent::Paint) {
                    painted += static_cast<QPaintEvent*>(event)->region();
                }
                return false;
            }
        };
        Document document;
        FrameView view(document);
        view.resize(300, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // With a scroll offset, logical and window coordinates differ. A repaint area left in
        // logical coordinates would be off by 7 and 3 and miss some of the changed pixels.
        view.ScrollTo({7, 3});
        // Delivers the paints still pending from showing and scrolling before the filter is
        // installed, so they are not counted for the first case.
        QCoreApplication::processEvents();
        PaintRects rects;
        view.CanvasWidget().installEventFilter(&rects);
        const Pen red{PenStyle::Solid, {255, 0, 0}, 0};
        // A pen 5 wide reaches beyond the rectangle's own coordinates, so the repaint area must
        // include the pen's width.
        const Pen wide{PenStyle::Solid, {0, 0, 255}, 5};
        // The lowest point, y = 120, lies between the ends of the line. A repaint area taken from
        // the first and last point alone would miss it.
        const Point zigzag[] = {{60, 40}, {70, 90}, {80, 45}, {90, 120}, {150, 60}};
        const struct {
            const char* name;
            std::function<void(Surface&)> draw;
        } cases[] = {
            {"thin line",
             [&](Surface& s) {
                 s.SetPen(red);
                 s.DrawLine({40, 50}, {90, 52});
             }},
            {"wide rectangle",
             [&](Surface& s) {
                 s.SetPen(wide);
                 s.DrawRectangle({50, 60, 120, 90});
             }},
            {"fill",
             [&](Surface& s) {
                 s.FillRect({200, 20, 230, 35}, {0, 128, 0});
             }},
            {"text",
             [&](Surface& s) {
                 s.SetTextAlign(HAlign::Right, VAlign::Bottom);
                 s.SetBackgroundColor({255, 255, 0});
                 s.DrawText({250, 150}, "12.5 mV");
             }},
            {"polyline",
             [&](Surface& s) {
                 s.SetPen(red);
                 s.Polyline(zigzag, std::size(zigzag));
             }},
        };
        for (const auto& c : cases) {
            // The cases draw on top of one another, so each is compared with the image as it was
            // just before, not with an empty window.
            const QImage before = view.WindowImage().copy();
            rects.painted = QRegion();
            {
                // The repaint follows from the surface's end, which is why it lives in a block of
                // its own; the paint event is then delivered by processEvents.
                auto s = view.WindowSurface();
                c.draw(*s);
            }
            QCoreApplication::processEvents();
            const QImage& after = view.WindowImage();
            // Grows to the smallest rectangle that holds every changed pixel, by comparing the two
            // images point by point.
            QRect changed;
            for (int y = 0; y < after.height(); ++y) {
                for (int x = 0; x < after.width(); ++x) {
                    if (after.pixel(x, y) != before.pixel(x, y)) {
                        changed |= QRect(x, y, 1, 1);
                    }
                }
            }
            QVERIFY2(!changed.isEmpty(), c.name);
            // QRegion::contains is already true when a rectangle merely overlaps the region. The
            // subtraction is what proves that the whole changed rectangle was repainted.
            QVERIFY2(rects.painted.contains(changed) &&
                         (QRegion(changed) - rects.painted).isEmpty(),
                     c.name);
            // Allows 8 pixels around the changed rectangle for pen width and rounding; a repaint
            // beyond that counts as too large.
            const QRect near = changed.adjusted(-8, -8, 8, 8);
            QVERIFY2((rects.painted - near).isEmpty(), c.name); // nothing far from the drawing
        }
        rects.painted = QRegion();
        { auto s = view.WindowSurface(); } // nothing drawn: nothing to repaint
        QCoreApplication::processEvents();
        QVERIFY(rects.painted.isEmpty());
        view.InvalidateErase(); // an erase shows the whole window again
        QCoreApplication::processEvents();
        QCOMPARE(rects.painted.boundingRect(), view.CanvasWidget().rect());
    }

    void documentStringsSplitIntoFields_data() {
        QTest::addColumn<QString>("strings");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("newName");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("extension");
        // The text starts with a line break, so its first field is empty. The four checked values
        // come from the fields after it: document name, new name, filter name and filter
        // extension.
        QTest::newRow("live") << "\nLive\nQUIVEX Document\n"
                              << "Live"
                              << "QUIVEX Document"
                              << ""
                              << "";
        // An empty field in the middle must keep its place. If it were skipped, the fields after
        // it would move up into the wrong members.
        QTest::newRow("no new name") << "\nLive\n\n"
                                     << "Live"
                                     << ""
                                     << ""
                                     << "";
        QTest::newRow("config") << "\nconfig\nQUIVEX Config\nConfiguration (*.cfg)\n.cfg\n"
                                << "config"
                                << "QUIVEX Config"
                                << "Configuration (*.cfg)"
                                << ".cfg";
        // An empty string is valid input and leaves all four checked members empty.
        QTest::newRow("empty") << ""
                               << ""
                               << ""
                               << ""
                               << "";
    }
    void documentStringsSplitIntoFields() {
        QFETCH(QString, strings);
        QFETCH(QString, name);
        QFETCH(QString, newName);
        QFETCH(QString, filter);
        QFETCH(QString, extension);
        const DocumentStrings s = DocumentStrings::Parse(strings.toStdString());
        QCOMPARE(QString::fromStdString(s.documentName), name);
        QCOMPARE(QString::fromStdString(s.newName), newName);
        QCOMPARE(QString::fromStdString(s.filterName), filter);
        QCOMPARE(QString::fromStdString(s.filterExtension), extension);
    }

    void documentsLiveAsLongAsTheirWindows() {
        int alive = 0;
        const DocumentTemplate tmpl = CountingTemplate(alive);
        MdiMainWindow main(QStringLiteral("App"));
        QMenu without(QStringLiteral("Start"));
        QMenu with(QStringLiteral("Work"));
        // The first list is shown while no document is open and the second while there is one; the
        // checks on the menu bar follow the switch in both directions.
        main.SetMenus({&without}, {&with});
        QCOMPARE(main.menuBar()->actions().at(0)->text(), QStringLiteral("Start"));
        QSignalSpy counts(&main, &MdiMainWindow::documentCountChanged);

        auto created = tmpl.NewDocument();
        // Ownership moves to the main window below, so the plain pointer is kept for the later
        // calls. It is valid until CloseDocument.
        Document* doc = created.get();
        doc->SetTitle("Doc");
        DocumentWindow* first = main.AddDocument(std::move(created), tmpl);
        QCOMPARE(alive, 1);
        QCOMPARE(main.menuBar()->actions().at(0)->text(), QStringLiteral("Work"));
        // The main window's title is its own name and the active window's title. A document with a
        // single window has no number after its name.
        QCOMPARE(main.windowTitle(), QStringLiteral("App - Doc"));
        // Adding the document must bring its view exactly one update, with hint 0.
        QCOMPARE(static_cast<FrameView*>(first->view())->hints, std::vector<int>{0});
        QCOMPARE(doc->Views().size(), std::size_t{1});

        // Opens a second window on the active document and makes it active. Both windows now get a
        // number, and no second document is created.
        main.NewWindow();
        const auto windows = main.WindowsOf(*doc);
        QCOMPARE(windows.size(), std::size_t{2});
        QCOMPARE(windows[0]->windowTitle(), QStringLiteral("Doc:1"));
        QCOMPARE(windows[1]->windowTitle(), QStringLiteral("Doc:2"));
        QCOMPARE(main.ActiveDocumentWindow(), windows[1]);
        QCOMPARE(main.windowTitle(), QStringLiteral("App - Doc:2"));

        windows[1]->close(); // as the user does: deleted later
        // close() leaves the window to a deferred delete, which normally runs once control is back
        // in the event loop. The test never returns there, so it sends these events itself.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(alive, 1);
        QCOMPARE(main.WindowsOf(*doc).size(), std::size_t{1});
        // With one window left, the number goes away again and that window becomes the active one.
        QCOMPARE(main.WindowsOf(*doc)[0]->windowTitle(), QStringLiteral("Doc"));
        QCOMPARE(main.ActiveDocumentWindow(), main.WindowsOf(*doc)[0]);

        // Destroys the window and the document within the call, with no events to run afterwards.
        // From here on doc points to a destroyed object.
        main.CloseDocument(*doc); // at once
        QCOMPARE(alive, 0);
        QVERIFY(main.Documents().empty());
        QVERIFY(main.ActiveDocumentWindow() == nullptr);
        QCOMPARE(main.windowTitle(), QStringLiteral("App"));
        QCOMPARE(main.menuBar()->actions().at(0)->text(), QStringLiteral("Start"));
        // Two changes in all: to 1 when the document was added and to 0 when it was closed.
        // Opening and closing the second window must not be reported.
        QCOMPARE(counts.size(), 2);
        QCOMPARE(counts.last().at(0).toInt(), 0);
    }

    void closingTheMainWindowDestroysItsDocuments() {
        int alive = 0;
        const DocumentTemplate tmpl = CountingTemplate(alive);
        {
            // The block destroys the main window with two documents still open. The counter is
            // declared outside it, so it can still be changed and read while they go.
            MdiMainWindow main(QStringLiteral("App"));
            main.AddDocument(tmpl.NewDocument(), tmpl);
            main.AddDocument(tmpl.NewDocument(), tmpl);
            QCOMPARE(alive, 2);
        }
        QCOMPARE(alive, 0);
    }

    void dialogBarReportsOnlyTheUsersChoices() {
        DialogBar channels(71, QStringLiteral("Channels"));
        DialogBar sweep(61, QStringLiteral("Sweep"));
        // Id 135 is used twice, for a list on this bar and for a button on the other. The lookup
        // must therefore go by the kind of control as well as by id.
        channels.AddDropDownList(135, {"a", "b", "c"});
        sweep.AddButton(135, QStringLiteral("Erase"));
        sweep.AddReadOnlyEdit(140, 4);
        QSignalSpy selections(&channels, &DialogBar::selectionChanged);
        QSignalSpy clicks(&sweep, &DialogBar::clicked);

        QtControlBars bars;
        bars.AddBar(sweep);
        bars.AddBar(channels);
        ComboBox* combo = bars.Combo(135); // the list, although the sweep bar comes first
        QVERIFY(combo != nullptr);
        QVERIFY(bars.Combo(999) == nullptr);
        combo->SetSelection(2);
        QCOMPARE(channels.Combo(135)->currentIndex(), 2);
        QCOMPARE(selections.size(), 0); // set by the program: not reported
        // The list has three items, so index 7 matches none. The selection is then -1, as for a
        // list with nothing chosen.
        combo->SetSelection(7);
        QCOMPARE(combo->Selection(), -1);
        combo->Clear();
        // Both items go in at position 0, so the second pushes the first down and the order
        // becomes y, x.
        combo->InsertItem(0, "x");
        combo->InsertItem(0, "y");
        QCOMPARE(channels.Combo(135)->itemText(0), QStringLiteral("y"));

        // QComboBox emits activated for a choice by the user and not for a change made by code, so
        // the test emits it itself. The report carries the control's id first and the chosen index
        // second.
        emit channels.Combo(135)->activated(1); // the user's choice
        QCOMPARE(selections.size(), 1);
        QCOMPARE(selections.at(0).at(0).toInt(), 135);
        QCOMPARE(selections.at(0).at(1).toInt(), 1);
        sweep.Button(135)->click();
        QCOMPARE(clicks.size(), 1);
        QCOMPARE(clicks.at(0).at(0).toInt(), 135);

        bars.SetEditText(140, "12");
        QCOMPARE(sweep.Edit(140)->text(), QStringLiteral("12"));
        QVERIFY(sweep.Edit(140)->isReadOnly());
        // The order matters: the control is disabled on its own first, then the whole bar is
        // switched off and on. Enabling the bar must bring back the button but not this field.
        sweep.SetControlEnabled(140, false);
        sweep.SetBarEnabled(false);
        sweep.SetBarEnabled(true);
        QVERIFY(!sweep.Control(140)->isEnabled()); // keeps its own state under the bar's
        QVERIFY(sweep.Button(135)->isEnabled());
    }

    void statusPanesTakeTheirWidthsFromStrings() {
        QStatusBar bar;
        // Each entry is an id and a sample text that sets the pane's width. The first pane has no
        // sample and takes the room that is left, so it must come out widest in the 600 pixel bar.
        StatusPanes panes(bar, {{0, QString()}, {4, "Sweep  St "}, {5, "XXX.XXX SS"}});
        bar.resize(600, 24);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        QCOMPARE(panes.Count(), 3);
        const QFontMetrics fm = panes.Pane(1).fontMetrics();
        // Measured with the pane's own font, as a width from another font would say nothing about
        // whether the sample fits.
        QVERIFY(panes.Pane(1).width() >= fm.horizontalAdvance("Sweep  St "));
        QVERIFY(panes.Pane(2).width() > panes.Pane(1).width());
        QVERIFY(panes.Pane(0).width() > panes.Pane(2).width());
        StatusPane& pane = panes.Pane(1);
        pane.ShowText("Hold     ");
        // Trailing blanks are part of the text and must not be trimmed.
        QCOMPARE(panes.Pane(1).text(), QStringLiteral("Hold     "));
    }

    // A new text repaints its own pane at once and nothing else: no layout of the bar or of
    // the window, no paint of the other panes or of the bar, the same geometry whatever the
    // text's length.
    void statusTextRepaintsOnlyItsPane() {
        // Counts paints for each watched object and layout requests for all of them together. Qt
        // sends a LayoutRequest when a widget's size hint changes, which is what a pane must avoid
        // when its text changes.
        struct Counter : QObject {
            std::map<QObject*, int> paints;
            int layouts = 0;
            bool eventFilter(QObject* watched, QEvent* event) override {
                if (event->type() == QEvent::Paint) {
                    ++paints[watched];
                } else if (event->type() == QEvent::LayoutRequest) {
                    ++layouts;
                }
                return false;
            }
        };
        QMainWindow window;
        window.setCentralWidget(new QWidget);
        QStatusBar& bar = *window.statusBar();
        StatusPanes panes(
            bar, {{0, QString()}, {4, "Sweep  St "}, {5, "XXX.XXX SS"}, {7, "XXX.XXX SS"}});
        window.resize(700, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Lets the first layout and paints finish before the geometry is noted and the filters are
        // installed, so the counts start from a quiet window.
        QCoreApplication::processEvents();
        std::vector<QRect> geometry;
        for (int i = 0; i < panes.Count(); ++i) {
            geometry.push_back(panes.Pane(i).geometry());
        }
        Counter counter;
        for (QObject* o : std::initializer_list<QObject*>{
                 &window, &bar, &panes.Pane(0), &panes.Pane(1), &panes.Pane(2), &panes.Pane(3)}) {
            o->installEventFilter(&counter);
        }
        // The texts are shorter than the sample, far too long and empty. Two neighbouring cases
        // for one pane must differ, because a text already shown causes no paint and the count of
        // 1 would fail.
        const struct {
            int pane;
            const char* text;
        } cases[] = {
            {1, "Sweep    "},
            {1, "S"},
            {1, "PauseSWP and far more than fits"},
            {2, "dT 1.000 mS"},
            {2, "xxxxxxxxxxxxxxxxxxxxxxx"},
            {0, "Setup Channel 1 Parameters"},
            {3, "dV 2.500  V"},
            {1, ""},
        };
        for (const auto& c : cases) {
            StatusPaneWidget& pane = panes.Pane(c.pane);
            // Just the paints are reset for each case. The layout count runs on, so a single
            // request anywhere in the loop fails the test.
            counter.paints.clear();
            pane.ShowText(c.text);
            QCOMPARE(counter.paints[&pane], 1); // drawn within the call, not at the next paint
            QCOMPARE(pane.text(), QString::fromLatin1(c.text));
            // Delivers posted layouts and paints, so that the checks below also catch work that
            // was merely put off.
            QCoreApplication::processEvents();
            QCOMPARE(counter.layouts, 0);
            QCOMPARE(counter.paints[&window], 0);
            QCOMPARE(counter.paints[&bar], 0);
            for (int i = 0; i < panes.Count(); ++i) {
                QCOMPARE(panes.Pane(i).geometry(), geometry[static_cast<std::size_t>(i)]);
                if (i != c.pane) {
                    QCOMPARE(counter.paints[&panes.Pane(i)], 0);
                }
            }
        }
        // The text it already shows needs no paint.
        counter.paints.clear();
        // Pane 2 still shows this text from its last case in the table.
        panes.Pane(2).ShowText("xxxxxxxxxxxxxxxxxxxxxxx");
        QCOMPARE(counter.paints[&panes.Pane(2)], 0);
        // What a pane paints is its text, cut at its frame.
        panes.Pane(1).ShowText("PauseSWP and far more than fits");
        // grab() renders the pane into an image. Showing the long text, then nothing, then the
        // long text again must give the first picture back, with no remains of what was shown
        // between.
        const QImage shown = panes.Pane(1).grab().toImage();
        panes.Pane(1).ShowText("");
        const QImage blank = panes.Pane(1).grab().toImage();
        QVERIFY(shown != blank);
        panes.Pane(1).ShowText("PauseSWP and far more than fits");
        QCOMPARE(panes.Pane(1).grab().toImage(), shown);
        const int w = shown.width();
        // The last four columns must look the same with the overlong text as with none, which
        // shows that the text stops before it reaches the pane's right edge.
        QCOMPARE(shown.copy(w - 4, 0, 4, shown.height()), blank.copy(w - 4, 0, 4, blank.height()));
    }

    // The help window opens whole inside the free area of the main window's screen, also when
    // the main window reaches past the screen's edge.
    void helpWindowOpensInsideTheScreen_data() {
        QTest::addColumn<QRect>("mainWindow");
        // The values are x, y, width and height. The next row reaches to about 1100 x 850, and the
        // one after it starts at negative coordinates.
        QTest::newRow("in the middle") << QRect(100, 100, 500, 400);
        QTest::newRow("past the bottom right") << QRect(600, 450, 500, 400);
        QTest::newRow("past the top left") << QRect(-300, -200, 400, 300);
        QTest::newRow("larger than the screen") << QRect(0, 0, 2000, 1500);
    }
    void helpWindowOpensInsideTheScreen() {
        QFETCH(QRect, mainWindow);
        QTemporaryDir dir;
        const QString path = dir.filePath("help.html");
        {
            // The inner block closes the file, so its content is on disk before the help window
            // loads it.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("<html><head><title>Help</title></head><body>Help</body></html>");
        }
        QWidget main;
        main.setGeometry(mainWindow);
        main.show();
        QtHelpWindow help(&main);
        QVERIFY(help.ShowHelp(path.toStdString()));
        // The available area leaves out parts of the screen such as task bars, and it is taken
        // from the screen the main window is on.
        const QRect free = main.screen()->availableGeometry();
        const QRect shown = help.browser()->geometry();
        QVERIFY2(free.contains(shown), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                      .arg(shown.x())
                                                      .arg(shown.y())
                                                      .arg(shown.width())
                                                      .arg(shown.height())));
        // A lower limit on the size, so that the window cannot pass the check above by shrinking
        // to almost nothing.
        QVERIFY(shown.width() >= 320 && shown.height() >= 240);
    }

    void recentFilesKeepTheNewestFour() {
        QTemporaryDir dir;
        // An INI file in the temporary directory keeps the test away from the user's own settings.
        // It is declared after the directory, so it is finished before the directory is removed.
        QSettings settings(dir.filePath("s.ini"), QSettings::IniFormat);
        RecentFiles recent(4);
        // Five names go into a list for four: each new one goes to the front, and "a", the oldest,
        // drops out.
        for (const char* p : {"a", "b", "c", "d", "e"}) {
            recent.Add(p);
        }
        QCOMPARE(recent.Entries(), (QStringList{"e", "d", "c", "b"}));
        // A name already in the list moves to the front and is not added twice, so the other three
        // keep their order and none is lost.
        recent.Add("c");
        QCOMPARE(recent.Entries(), (QStringList{"c", "e", "d", "b"}));
        recent.Save(settings);
        // A separate list reads the entries back, so the comparison covers what Save stored,
        // including the order.
        RecentFiles loaded(4);
        loaded.Load(settings);
        QCOMPARE(loaded.Entries(), recent.Entries());
        // Removing an entry from the middle closes the gap and leaves the order of the others as
        // it was.
        loaded.Remove("e");
        QCOMPARE(loaded.Entries(), (QStringList{"c", "d", "b"}));
    }
};

// Supplies main() with a QApplication, which the widgets need. The generated moc file is included
// after it because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(FrameworkQtTest)
#include "framework_qt_test.moc"
