// The scrolling view's zoom: the scale a choice gives in a window, drawing scaled so that
// incremental erasing leaves no trails, mouse positions in page units at every zoom, the
// screen's device-pixel ratio, and each view kind's zoom kept in the settings.

#include "framework/qt/document_template.h"
#include "framework/qt/document_window.h"
#include "framework/qt/mdi_main_window.h"
#include "framework/qt/scrolling_view.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

using namespace framework;

Q_DECLARE_METATYPE(framework::Zoom)

namespace {

// Records where a press lands in page units, as the instrument views work it out.
class PageView : public ScrollingView {
    Q_OBJECT

public:
    explicit PageView(Document& d, Size page = {700, 500}) : ScrollingView(d) {
        SetTotalSize(page);
    }
    Point pressed{-1, -1};
    void OnUpdate(Document&, int) override {}

protected:
    void OnDraw(Surface&) override {}
    void mousePressEvent(QMouseEvent* event) override {
        const QPoint client = CanvasWidget().mapFrom(this, event->position().toPoint());
        pressed = {client.x() + ScrollPosition().x, client.y() + ScrollPosition().y};
        event->accept();
    }
};

// Another kind of view, whose zoom is kept apart.
class OtherView : public PageView {
    Q_OBJECT

public:
    using PageView::PageView;
};

int NonWhite(const QImage& image, const QRect& outside = QRect()) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF && !outside.contains(x, y)) {
                ++count;
            }
        }
    }
    return count;
}

void ShowAt(ScrollingView& view, QSize size) {
    view.resize(size);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
}

} // namespace

class ScrollingZoomTest : public QObject {
    Q_OBJECT

private slots:
    void scaleOfEachChoice_data() {
        QTest::addColumn<Zoom>("zoom");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QSize>("page");
        QTest::addColumn<double>("scale");
        QTest::addColumn<bool>("scrollsAcross");
        const int bar = QScrollBar(Qt::Horizontal).sizeHint().height();
        // Windows stay within the test screen's 800 x 600.
        QTest::newRow("100 % in a large window") << Zoom::Percent100 << QSize(700, 500)
                                                 << QSize(300, 200) << 1.0 << false;
        QTest::newRow("150 % in a small window") << Zoom::Percent150 << QSize(300, 200)
                                                 << QSize(300, 200) << 1.5 << true;
        QTest::newRow("200 %") << Zoom::Percent200 << QSize(700, 500) << QSize(300, 200) << 2.0
                               << false;
        QTest::newRow("fit by the width") << Zoom::Fit << QSize(600, 500) << QSize(300, 200)
                                          << 2.0 << false;
        QTest::newRow("fit by the height") << Zoom::Fit << QSize(750, 300) << QSize(300, 200)
                                           << 1.5 << false;
        QTest::newRow("fit shrinks") << Zoom::Fit << QSize(240, 300) << QSize(300, 200) << 0.8
                                     << false;
        QTest::newRow("fit never below half") << Zoom::Fit << QSize(100, 100) << QSize(300, 200)
                                              << 0.5 << true;
        QTest::newRow("a long page fits its height and scrolls")
            << Zoom::Fit << QSize(600, 300 + bar) << QSize(900, 200) << 1.5 << true;
        QTest::newRow("a long page that fits the window whole")
            << Zoom::Fit << QSize(770, 400) << QSize(700, 150) << 1.1 << false;
    }
    void scaleOfEachChoice() {
        QFETCH(Zoom, zoom);
        QFETCH(QSize, window);
        QFETCH(QSize, page);
        QFETCH(double, scale);
        QFETCH(bool, scrollsAcross);
        Document document;
        PageView view(document, {page.width(), page.height()});
        view.SetZoom(zoom);
        ShowAt(view, window);
        QCOMPARE(view.CurrentZoom(), zoom);
        QVERIFY2(std::abs(view.Scale() - scale) < 1e-9, qPrintable(QString::number(view.Scale())));
        view.ScrollTo({5000, 0});
        QCOMPARE(view.ScrollPosition().x > 0, scrollsAcross);
    }

    // Lines, rectangles and polylines cover whole page units, exactly what a filled
    // rectangle over the same units covers: a trace or cursor line erased by a fill leaves
    // nothing behind at any zoom.
    void scaledStrokesCoverWholeUnits_data() {
        QTest::addColumn<Zoom>("zoom");
        QTest::addColumn<double>("scale");
        QTest::newRow("100 %") << Zoom::Percent100 << 1.0;
        QTest::newRow("150 %") << Zoom::Percent150 << 1.5;
        QTest::newRow("200 %") << Zoom::Percent200 << 2.0;
    }
    void scaledStrokesCoverWholeUnits() {
        QFETCH(Zoom, zoom);
        QFETCH(double, scale);
        Document document;
        PageView view(document);
        view.SetZoom(zoom);
        ShowAt(view, QSize(400, 300));
        const double perUnit = scale * view.devicePixelRatioF();
        const QImage& image = view.WindowImage();
        const auto draw = [&](Color color, auto strokes) {
            auto surface = view.WindowSurface();
            surface->SetPen({PenStyle::Solid, color, 0});
            strokes(*surface);
        };
        // A line of 21 units along a row.
        draw({0, 0, 0}, [](Surface& s) {
            s.MoveTo({10, 10});
            s.LineTo({30, 10});
        });
        const int side = static_cast<int>(std::lround(perUnit));
        if (perUnit == std::floor(perUnit)) {
            QCOMPARE(NonWhite(image), 21 * side * side);
        }
        QVERIFY(NonWhite(image) > 0);
        {
            auto surface = view.WindowSurface();
            surface->FillRect({10, 10, 31, 11}, {255, 255, 255});
        }
        QCOMPARE(NonWhite(image), 0);

        // A rectangle's outline, a dotted polyline and a diagonal, erased by the fills of the
        // units they pass through.
        // Then dotted and dashed lines along a row and a column, ending in a dash and in a
        // gap, also erased by the fills of their units.
        draw({0, 0, 255}, [](Surface& s) {
            s.DrawRectangle({40, 40, 60, 55});
            const Point trace[] = {{70, 20}, {90, 20}, {90, 40}};
            s.SetPen({PenStyle::Dot, {255, 0, 0}, 0});
            s.Polyline(trace, 3);
            s.DrawLine({100, 10}, {130, 10});
            s.DrawLine({100, 30}, {100, 57});
            s.SetPen({PenStyle::Dash, {0, 128, 0}, 0});
            s.DrawLine({110, 60}, {110, 20});
            s.DrawLine({140, 50}, {105, 50});
            // A solid trace running along a row, down a column and back along the row.
            const Point solid[] = {{150, 20}, {160, 20}, {160, 30}, {150, 30}};
            s.SetPen({PenStyle::Solid, {0, 0, 0}, 0});
            s.Polyline(solid, 4);
        });
        QVERIFY(NonWhite(image) > 0);
        {
            auto surface = view.WindowSurface();
            for (const Rect& r : {Rect{40, 40, 60, 41}, Rect{40, 54, 60, 55}, Rect{40, 40, 41, 55},
                                  Rect{59, 40, 60, 55}, Rect{70, 20, 91, 21},
                                  Rect{90, 20, 91, 41}, Rect{100, 10, 131, 11},
                                  Rect{100, 30, 101, 58}, Rect{110, 20, 111, 61},
                                  Rect{105, 50, 141, 51}, Rect{150, 20, 161, 21},
                                  Rect{160, 20, 161, 31}, Rect{150, 30, 161, 31}}) {
                surface->FillRect(r, {255, 255, 255});
            }
        }
        QCOMPARE(NonWhite(image), 0);
    }

    // An opaque text draws nothing outside the box its background fills, so the next text
    // written over it hides all of it.
    void scaledTextKeepsInsideItsBox_data() {
        QTest::addColumn<Zoom>("zoom");
        QTest::newRow("150 %") << Zoom::Percent150;
        QTest::newRow("200 %") << Zoom::Percent200;
    }
    void scaledTextKeepsInsideItsBox() {
        QFETCH(Zoom, zoom);
        Document document;
        PageView view(document);
        view.SetZoom(zoom);
        ShowAt(view, QSize(600, 300));
        Rect box;
        {
            auto surface = view.WindowSurface();
            surface->SetFont(StockFont::Proportional);
            surface->SetTextColor({0, 0, 0});
            surface->SetBackgroundColor({255, 255, 255});
            const std::string text = "Wj@|_%gM";
            const Size extent = surface->TextExtent(text);
            box = {20, 20, 20 + extent.width, 20 + extent.height};
            surface->DrawText({20, 20}, text);
        }
        const double perUnit = view.Scale() * view.devicePixelRatioF();
        const QRect scaled(QPoint(static_cast<int>(std::floor(box.left * perUnit)),
                                  static_cast<int>(std::floor(box.top * perUnit))),
                           QPoint(static_cast<int>(std::ceil(box.right * perUnit)) - 1,
                                  static_cast<int>(std::ceil(box.bottom * perUnit)) - 1));
        QVERIFY(NonWhite(view.WindowImage()) > 20);
        QCOMPARE(NonWhite(view.WindowImage(), scaled), 0);
    }

    // A press reaches the view at the page unit under the mouse, as at 100 %.
    void pressesLandOnPageUnits_data() {
        QTest::addColumn<Zoom>("zoom");
        QTest::addColumn<QSize>("page");
        QTest::addColumn<QPoint>("scroll");
        QTest::newRow("100 %") << Zoom::Percent100 << QSize(300, 200) << QPoint(0, 0);
        QTest::newRow("100 % scrolled") << Zoom::Percent100 << QSize(700, 500) << QPoint(50, 20);
        QTest::newRow("150 %") << Zoom::Percent150 << QSize(300, 200) << QPoint(0, 0);
        QTest::newRow("200 % scrolled") << Zoom::Percent200 << QSize(300, 200) << QPoint(50, 20);
        QTest::newRow("fit") << Zoom::Fit << QSize(300, 200) << QPoint(0, 0);
    }
    void pressesLandOnPageUnits() {
        QFETCH(Zoom, zoom);
        QFETCH(QSize, page);
        QFETCH(QPoint, scroll);
        Document document;
        PageView view(document, {page.width(), page.height()});
        view.SetZoom(zoom);
        ShowAt(view, QSize(480, 360));
        view.ScrollTo({scroll.x(), scroll.y()});
        QCOMPARE(view.ScrollPosition(), (Point{scroll.x(), scroll.y()}));
        const double s = view.Scale();
        for (const Point unit : {Point{60, 60}, Point{61, 77}, Point{199, 150}, Point{75, 190}}) {
            // The middle of the unit on the screen.
            const QPoint at(static_cast<int>(std::floor((unit.x - scroll.x() + 0.5) * s)),
                            static_cast<int>(std::floor((unit.y - scroll.y() + 0.5) * s)));
            QTest::mouseClick(&view.CanvasWidget(), Qt::LeftButton, {}, at);
            QCOMPARE(view.pressed, unit);
        }
    }

    // The window image has the screen's device pixels (a high-resolution screen draws the
    // page sharp at 100 %) and fills the window.
    void windowImageHasTheDevicePixels() {
        Document document;
        PageView view(document);
        ShowAt(view, QSize(300, 200));
        const qreal ratio = view.devicePixelRatioF();
        QCOMPARE(view.WindowImage().size(), (view.CanvasWidget().size() * ratio));
        const QImage shown = view.CanvasWidget().grab().toImage();
        QCOMPARE(shown.size(), view.WindowImage().size());
    }

    // The zoom belongs to a kind of view: every window of the kind takes it, later windows
    // and later sessions open with it, other kinds keep theirs.
    void zoomIsKeptPerViewKind() {
        QTemporaryDir dir;
        QSettings settings(dir.filePath("settings.ini"), QSettings::IniFormat);
        const DocumentTemplate pages(
            1, "\nPage\nPage\n", [] { return std::make_unique<Document>(); },
            [](Document& d, QWidget*) { return new PageView(d); });
        const DocumentTemplate others(
            2, "\nOther\nOther\n", [] { return std::make_unique<Document>(); },
            [](Document& d, QWidget*) { return new OtherView(d); });
        const auto zoomOf = [](DocumentWindow* window) {
            return static_cast<ScrollingView*>(window->view())->CurrentZoom();
        };
        {
            MdiMainWindow frame(QStringLiteral("Frame"));
            frame.KeepZoomsIn(&settings);
            frame.resize(800, 600);
            frame.show();
            DocumentWindow* first = frame.AddDocument(pages.NewDocument(), pages);
            DocumentWindow* other = frame.AddDocument(others.NewDocument(), others);
            DocumentWindow* second = frame.OpenWindow(first->document(), pages);
            QCOMPARE(frame.ActiveKindZoom(), Zoom::Percent100);
            frame.SetActiveKindZoom(Zoom::Fit);
            QCOMPARE(frame.ActiveKindZoom(), Zoom::Fit);
            QCOMPARE(zoomOf(first), Zoom::Fit);
            QCOMPARE(zoomOf(second), Zoom::Fit);
            QCOMPARE(zoomOf(other), Zoom::Percent100);
            frame.ActivateWindow(*other);
            frame.SetActiveKindZoom(Zoom::Percent150);
            QCOMPARE(zoomOf(first), Zoom::Fit);
            QCOMPARE(zoomOf(frame.OpenWindow(first->document(), pages)), Zoom::Fit);
        }
        MdiMainWindow later(QStringLiteral("Frame"));
        later.KeepZoomsIn(&settings);
        QCOMPARE(zoomOf(later.AddDocument(pages.NewDocument(), pages)), Zoom::Fit);
        QCOMPARE(zoomOf(later.AddDocument(others.NewDocument(), others)), Zoom::Percent150);
        MdiMainWindow unkept(QStringLiteral("Frame"));
        QCOMPARE(zoomOf(unkept.AddDocument(pages.NewDocument(), pages)), Zoom::Percent100);
    }
};

QTEST_MAIN(ScrollingZoomTest)
#include "scrolling_zoom_test.moc"
