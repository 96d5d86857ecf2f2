// What the spectrum view draws on each update hint and on a repaint, on the recording surface:
// frame and grid, the trace polylines and their erase pass, the scale texts, the side panel,
// the cursor lines and the cursor block, the phase trace and the switch to the other channel.

#include "display/readout/c_locale_printf.h"
#include "display/readout/formatters.h"
#include "spectrum/view/spectrum_labels.h"
#include "spectrum_rig.h"

#include <QtTest>
#include <set>

using namespace spectrumtest;
using readouttest::CPrintf;

namespace {

constexpr Pen kBackgroundPen{PenStyle::Solid, kWhite, 0};
constexpr Pen kBlackPen{PenStyle::Solid, kBlack, 0};
constexpr Pen kDottedPen{PenStyle::Dot, kBlack, 0};
constexpr int kLineHeight = RecordingSurface::kAscent + RecordingSurface::kDescent + 2;

spectrum::SpectrumSettings Settings(int fftLog2, int logAxis = 0, int dbScale = 1,
                                    int phaseShown = 0, int windowCode = 5) {
    spectrum::SpectrumSettings s;
    s.fftLog2 = static_cast<int16_t>(fftLog2);
    s.logAxis = logAxis;
    s.dbScale = dbScale;
    s.phaseShown = phaseShown;
    s.windowCode = static_cast<int16_t>(windowCode);
    return s;
}

std::string TextAtOr(const RecordingSurface& s, Point at) {
    const DrawnPrimitive* p = TextAt(s, at);
    return p != nullptr ? p->text : std::string("<none>");
}

} // namespace

class SpectrumDrawingTest : public QObject {
    Q_OBJECT

private slots:
    void viewSetupSizesThePlot_data() {
        QTest::addColumn<int>("fftLog2");
        QTest::addColumn<int>("logAxis");
        QTest::addColumn<int>("right");
        QTest::addColumn<int>("totalWidth");
        QTest::newRow("256 points") << 8 << 0 << 572 << 712;
        QTest::newRow("2048 points, one unit per bin") << 11 << 0 << 1084 << 1224;
        QTest::newRow("8192 points") << 13 << 0 << 4156 << 4296;
        QTest::newRow("2048 points, logarithmic") << 11 << 1 << 572 << 712;
    }
    void viewSetupSizesThePlot() {
        QFETCH(int, fftLog2);
        QFETCH(int, logAxis);
        QFETCH(int, right);
        QFETCH(int, totalWidth);
        SpectrumRig rig;
        rig.picture().ViewSetup(Settings(fftLog2, logAxis));
        QCOMPARE(rig.fields().plotRect, (framework::Rect{60, 60, right, 660}));
        QCOMPARE(rig.picture().TotalSize(), (framework::Size{totalWidth, 860}));
        QCOMPARE(rig.fields().cursorPixels[0][0], -1);
        QCOMPARE(rig.fields().traceVisible[2], int16_t{-1});
    }

    void tablesOfTheLogarithmicAxis() {
        const auto& tick = spectrum::TickTable();
        QCOMPARE(std::vector<int>(tick.begin(), tick.end()),
                 (std::vector<int>{0, 39, 61, 77, 89, 100, 108, 116, 122, 128}));
        const auto& antilog = spectrum::AntilogTable();
        QCOMPARE(antilog[0], 1.0f);
        QCOMPARE(antilog[64], std::pow(10.0f, 64.5f / 128.0f));
        QVERIFY(std::fabs(antilog[127] - 9.9101f) < 1e-3f);
    }

    // The frame, then the grid: five dotted rows, and nine columns or the four decades.
    void paintDrawsFrameAndGrid() {
        SpectrumRig rig;
        RecordingSurface s = rig.Paint();
        const std::pair<Point, Point> sides[] = {{{60, 60}, {572, 60}},
                                                 {{572, 60}, {572, 660}},
                                                 {{572, 660}, {60, 660}},
                                                 {{60, 660}, {60, 60}}};
        for (const auto& [from, to] : sides) {
            QCOMPARE(CountLines(s, kBlackPen, from, to), 1);
        }
        std::vector<int> rows;
        std::vector<int> columns;
        for (const DrawnPrimitive& p : LinesWith(s, kDottedPen)) {
            if (p.from.y == p.to.y) {
                QCOMPARE(p.from.x, 60);
                QCOMPARE(p.to.x, 572);
                rows.push_back(p.from.y);
            } else {
                QCOMPARE(p.from.y, 60);
                QCOMPARE(p.to.y, 660);
                columns.push_back(p.from.x);
            }
        }
        QCOMPARE(rows, (std::vector<int>{160, 260, 360, 460, 560}));
        QCOMPARE(columns, (std::vector<int>{111, 162, 213, 264, 316, 367, 418, 469, 520}));

        rig.picture().ViewSetup(Settings(8, 1));
        s = rig.Paint();
        columns.clear();
        for (const DrawnPrimitive& p : LinesWith(s, kDottedPen)) {
            if (p.from.x == p.to.x) {
                columns.push_back(p.from.x - 60);
            }
        }
        QCOMPARE(columns.size(), std::size_t{38});
        const std::set<int> distinct(columns.begin(), columns.end());
        QVERIFY(distinct.count(0) == 0 && distinct.count(512) == 0); // the frame's edges
        for (const int x : {39, 61, 100, 128, 128 + 39, 256, 384, 384 + 122}) {
            QVERIFY2(distinct.count(x) == 1, qPrintable(QString::number(x)));
        }
        QCOMPARE(std::count(columns.begin(), columns.end(), 128),
                 2L); // 10 of one decade, 1 of the next
    }

    // A completed sweep erases the trace on screen with the background pen, then draws the new
    // one in the channel's colour through the rows the computation made; bins 0 and 1 share
    // a column.
    void sweepErasesTheOldTraceAndDrawsTheNew() {
        SpectrumRig rig;
        rig.FillSine(0, 256, 10, 100);
        RecordingSurface s = rig.Sweep();
        const std::vector<Point> first = ExpectedTrace(rig.computation(), 0);
        QCOMPARE(first.size(), std::size_t{128});
        QCOMPARE(first[0].x, 64);
        QCOMPARE(first[1].x, 64);
        QCOMPARE(first[127].x, 568);
        QCOMPARE(TracePoints(s, kBlue), first);
        QVERIFY(TracePoints(s, kRed).empty());
        QVERIFY(LinesWith(s, kBackgroundPen).empty()); // nothing was on screen
        QCOMPARE(rig.computation().traceRows(0)[10],
                 int16_t{std::ranges::min(rig.computation().traceRows(0))});
        // The first scale comes with its texts at once.
        QVERIFY(HasText(s, " D.C."));

        rig.FillSine(0, 256, 30, 60);
        s = rig.Sweep();
        QCOMPARE(PointsOf(LinesWith(s, kBackgroundPen)), first);
        const std::vector<Point> second = ExpectedTrace(rig.computation(), 0);
        QVERIFY(second != first);
        QCOMPARE(TracePoints(s, kBlue), second);
        // The erase comes before the frame and the new trace.
        const auto& drawn = s.drawn;
        const auto firstOf = [&](const Pen& pen) {
            return std::find_if(drawn.begin(), drawn.end(),
                                [&](const DrawnPrimitive& p) {
                                    return p.kind == DrawnPrimitive::Kind::Line && p.pen == pen;
                                }) -
                   drawn.begin();
        };
        QVERIFY(firstOf(kBackgroundPen) < firstOf(kBlackPen));
        QVERIFY(firstOf(kBlackPen) < firstOf(Pen{PenStyle::Solid, kBlue, 0}));

        // On the same scale a sweep draws the panels, not the labels: those come with a full
        // redraw.
        rig.Update(core::kHintRedraw);
        s = rig.Update(core::kHintSweepComplete);
        QCOMPARE(rig.computation().forceFullRedraw(), int16_t{0});
        QVERIFY(HasText(s, "Chan"));
        QCOMPARE(TextAtOr(s, {55, 60 + 3 * kLineHeight}), std::string(15, ' '));
        QVERIFY(!HasText(s, " D.C."));
        QCOMPARE(TracePoints(s, kBlue), second);
    }

    void secondChannelDrawsInRed() {
        SpectrumRig rig;
        rig.core.state.selectedChannel = 1;
        rig.FillSine(1, 256, 20, 80);
        const RecordingSurface s = rig.Sweep();
        QVERIFY(TracePoints(s, kBlue).empty());
        QCOMPARE(TracePoints(s, kRed), ExpectedTrace(rig.computation(), 1));
        QCOMPARE(rig.fields().traceVisible[0], int16_t{-1});
        QCOMPARE(rig.fields().traceVisible[1], int16_t{0});
    }

    // Hint 1 starts a sweep: nothing drawn, and new samples draw nothing until it completes,
    // unless the settings changed (the trace area is erased then) or every sweep erases.
    void sweepStartAndNewSamples() {
        SpectrumRig rig;
        rig.FillSine(0, 256, 10, 100);
        rig.Sweep();
        rig.Update(core::kHintRedraw); // takes the new scale's full redraw
        const std::vector<Point> onScreen = ExpectedTrace(rig.computation(), 0);
        QVERIFY(rig.Update(core::kHintNewSweep).drawn.empty());
        QCOMPARE(rig.computation().drawLimit(), 0);
        QVERIFY(rig.Update(core::kHintNewSamples).drawn.empty());

        rig.Update(core::kHintRedraw);
        rig.core.state.settingsChanged = 1;
        RecordingSurface s = rig.Update(core::kHintNewSweep);
        QCOMPARE(PointsOf(LinesWith(s, kBackgroundPen)), onScreen);
        QCOMPARE(CountLines(s, kBlackPen, {60, 60}, {572, 60}), 1);
        QVERIFY(TracePoints(s, kBlue).empty());
        QCOMPARE(rig.core.state.settingsChanged, int16_t{0});
        QCOMPARE(rig.picture().drawing.PointsOnScreen(0), std::size_t{0});

        rig.Update(core::kHintSweepComplete);
        rig.core.state.eraseEachSweep = 1;
        rig.Update(core::kHintNewSweep);
        QCOMPARE(rig.fields().hideTraces, 1);
        QVERIFY(TracePoints(rig.Paint(), kBlue).empty());
        s = rig.Update(core::kHintSweepComplete);
        QCOMPARE(rig.fields().hideTraces, 0);
        QVERIFY(!TracePoints(s, kBlue).empty());
    }

    // A full redraw draws the labels and re-presents the last spectrum: it adds no frame to a
    // running average unless the location moved.
    void fullRedrawAddsNoFrame() {
        SpectrumRig rig;
        rig.FillSine(0, 256, 10, 100);
        rig.computation().restartAveraging(1);
        rig.Sweep();
        QCOMPARE(rig.analyzer().averageCount, 1);
        RecordingSurface s = rig.Update(core::kHintRedraw);
        QCOMPARE(rig.analyzer().averageCount, 1);
        QCOMPARE(TextAtOr(s, {60, 58}), std::string(" D.C."));
        QCOMPARE(TracePoints(s, kBlue), ExpectedTrace(rig.computation(), 0));
        QCOMPARE(rig.fields().hideTraces, 0);
        rig.live.sweep.location = 2;
        rig.Update(core::kHintRedraw);
        QCOMPARE(rig.analyzer().averageCount, 2);
        QCOMPARE(rig.computation().frameStart(), 100);
    }

    // A new scale makes the next update a full redraw, except an erase, which repaints anyway.
    void newScaleForcesAFullRedraw() {
        SpectrumRig rig;
        rig.FillSine(0, 256, 10, 100);
        rig.Sweep();
        QCOMPARE(rig.computation().forceFullRedraw(), int16_t{1});
        RecordingSurface s = rig.Update(core::kHintNewSweep);
        QCOMPARE(rig.computation().forceFullRedraw(), int16_t{0});
        QVERIFY(HasText(s, " D.C."));
        QCOMPARE(TracePoints(s, kBlue), ExpectedTrace(rig.computation(), 0));

        rig.FillSine(0, 256, 10, 10); // 20 dB weaker: a new top
        rig.Sweep();
        QCOMPARE(rig.computation().forceFullRedraw(), int16_t{1});
        s = rig.Update(core::kHintErase);
        QCOMPARE(rig.computation().forceFullRedraw(), int16_t{0});
        QCOMPARE(rig.fields().hideTraces, 1);
        QVERIFY(TracePoints(s, kBlue).empty());
        QVERIFY(HasText(s, " D.C."));
    }

    void labelTexts() {
        using L = spectrum::SpectrumLabels;
        QCOMPARE(L::FrequencyLabelText(25000.0f), std::string(" 25.000 KHz      "));
        QCOMPARE(L::FrequencyLabelText(999.0f), std::string("999.000 Hz      "));
        QCOMPARE(L::FrequencyLabelText(1000.0f), std::string("  1.000 KHz      "));
        QCOMPARE(L::FrequencyLabelText(2500000.0f), std::string("  2.500 MHz      "));
        QCOMPARE(L::ScaleTopText(10.0f, true), std::string("  10.000  "));
        // mW decades: thousandths with three decimals, whole ones without, large ones as powers.
        QCOMPARE(L::ScaleTopText(0.001f, false), std::string("   0.001  "));
        QCOMPARE(L::ScaleTopText(0.1f, false), std::string("   0.100  "));
        QCOMPARE(L::ScaleTopText(1.0f, false), std::string("       1  "));
        QCOMPARE(L::ScaleTopText(10000.0f, false), std::string("   10000  "));
        QCOMPARE(L::ScaleTopText(100000.0f, false), std::string(" 1e+05  "));
        QCOMPARE(L::ScaleTopText(1e6f, false), std::string(" 1e+06  "));
        QCOMPARE(L::ScaleTopText(1e38f, false), std::string(" 1e+38  "));
        QCOMPARE(L::ScaleBottomText(-90.0f), std::string(" -90.000 "));
        QCOMPARE(L::ScaleBottomText(-100.0f), std::string(" -100.00 "));
        QCOMPARE(L::ScaleBottomText(0.0f), std::string("   0.000 "));
        QCOMPARE(L::AverageModeText(0), std::string("    Inst   "));
        QCOMPARE(L::AverageModeText(3), std::string("   Avg. "));
        QCOMPARE(L::AverageModeText(-1), std::string("    Peak  "));
        QCOMPARE(L::AverageCountText(0, 7), std::string(15, ' '));
        QCOMPARE(L::AverageCountText(1, 0), std::string(7, ' ')); // "%5.0d" of 0 has no digit
        QCOMPARE(L::AverageCountText(1, 12), CPrintf(" %5.0d ", 12));
        QCOMPARE(L::AverageCountText(-1, 32000), std::string(" 32000 "));
    }

    // The logarithmic axis names the frequencies at its ends: axisLow at the left, axisHigh at
    // the right; the linear axis starts at D.C. and ends at nyquist.
    void logAxisLabelsItsEnds_data() {
        QTest::addColumn<int>("ns");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::newRow("25 kHz") << 20000 << " 10.000 Hz      "
                                << "100.000 KHz      ";
        QTest::newRow("1 kHz") << 500000 << "  0.100 Hz      "
                               << "  1.000 KHz      ";
        QTest::newRow("500 kHz") << 1000 << "100.000 Hz      "
                                 << "  1.000 MHz      ";
    }
    void logAxisLabelsItsEnds() {
        QFETCH(int, ns);
        QFETCH(QString, left);
        QFETCH(QString, right);
        SpectrumRig rig;
        rig.live.sweep.sampleIntervalNs = ns;
        rig.Setup([](spectrum::SpectrumSetupValues& v) { v.logChecked = 1; });
        RecordingSurface s = rig.Update(core::kHintRedraw);
        QCOMPARE(TextAtOr(s, {60, 58}), left.toStdString());
        QCOMPARE(TextAtOr(s, {572, 58}), right.toStdString());
        QVERIFY(!HasText(s, " D.C."));

        rig.Setup([](spectrum::SpectrumSetupValues& v) { v.logChecked = 0; });
        s = rig.Paint();
        QCOMPARE(TextAtOr(s, {60, 58}), std::string(" D.C."));
        QCOMPARE(TextAtOr(s, {572, 58}),
                 spectrum::SpectrumLabels::FrequencyLabelText(rig.computation().nyquist()));
    }

    // The labels at their places: the axis ends above the plot, the scale at the left.
    void labelsInPlace() {
        SpectrumRig rig;
        rig.FillSine(0, 256, 10, 100);
        rig.computation().restartAveraging(-1);
        rig.Sweep();
        const RecordingSurface s = rig.Update(core::kHintRedraw);
        const DrawnPrimitive* dc = TextAt(s, {60, 58});
        QVERIFY(dc != nullptr);
        QCOMPARE(dc->hAlign, framework::HAlign::Left);
        QCOMPARE(dc->vAlign, framework::VAlign::Bottom);
        QCOMPARE(dc->font, framework::StockFont::Proportional);
        const DrawnPrimitive* nyquist = TextAt(s, {572, 58});
        QVERIFY(nyquist != nullptr);
        QCOMPARE(nyquist->text, std::string(" 25.000 KHz      "));
        QCOMPARE(nyquist->hAlign, framework::HAlign::Right);
        QCOMPARE(TextAtOr(s, {55, 348}), std::string("dB"));
        QCOMPARE(TextAtOr(s, {55, 60 + 2 * kLineHeight}), std::string("    Peak  "));
        QCOMPARE(TextAtOr(s, {55, 60 + 3 * kLineHeight}), std::string("     1 "));
        QCOMPARE(TextAtOr(s, {55, 60}),
                 spectrum::SpectrumLabels::ScaleTopText(rig.computation().scaleTop(), true));
        const DrawnPrimitive* bottom = TextAt(s, {55, 660});
        QVERIFY(bottom != nullptr);
        QCOMPARE(bottom->vAlign, framework::VAlign::Bottom);
        QCOMPARE(bottom->text,
                 spectrum::SpectrumLabels::ScaleBottomText(rig.computation().scaleBottom()));
        // The readout panel around the plot: sweep rate above, table below.
        QCOMPARE(TextAtOr(s, {60, 60 - 2 * kLineHeight}),
                 std::string("Sweep Rate ms/div     1   "));
        QCOMPARE(TextAtOr(s, {260, 660 + kLineHeight}), std::string("    1"));
        QCOMPARE(TextAtOr(s, {316, 60}), std::string("12:34:56, 07/08/24"));
        for (const DrawnPrimitive& p : s.OfKind(DrawnPrimitive::Kind::Text)) {
            QCOMPARE(p.color, kBlack);
            QCOMPARE(p.background, kWhite);
        }
    }

    // Band and distortion between the X cursors in the side panel; blanks without cursors.
    void sidePanelReadouts() {
        SpectrumRig rig;
        rig.FillSine(0, 256, 10, 100);
        rig.Sweep();
        RecordingSurface s = rig.Update(core::kHintRedraw);
        const auto row = [](int n) { return Point{55, 60 + n * kLineHeight}; };
        QCOMPARE(TextAtOr(s, row(6)), std::string(13, ' '));
        QCOMPARE(TextAtOr(s, row(7)), std::string(10, ' '));
        QCOMPARE(TextAtOr(s, row(10)), std::string(14, ' '));
        QCOMPARE(TextAtOr(s, row(11)), std::string(16, ' '));

        // A cursor placed while acquisition stands still: the redraw shows its readouts.
        rig.picture().cursors.PlaceSpectrumCursor(0, 4 * 8, -1);
        s = rig.Update(core::kHintRedraw);
        QCOMPARE(TextAtOr(s, row(6)), std::string(13, ' ')); // one cursor: no band
        QCOMPARE(TextAtOr(s, row(10)), std::string("  Dist.   "));
        rig.picture().cursors.PlaceSpectrumCursor(1, 4 * 12, -1);
        s = rig.Update(core::kHintRedraw);
        QCOMPARE(TextAtOr(s, row(6)), std::string("  BW dB  "));
        s = rig.Sweep();
        QCOMPARE(rig.computation().bandShown(), 1);
        QCOMPARE(TextAtOr(s, row(6)), std::string("  BW dB  "));
        QCOMPARE(TextAtOr(s, row(7)), CPrintf(" %5.3f ", double{rig.computation().bandValue()}));
        QCOMPARE(TextAtOr(s, row(11)),
                 CPrintf("         %5.3f   ", double{rig.computation().distortionValue()}));

        rig.Setup([](spectrum::SpectrumSetupValues& v) { v.dbChecked = 0; });
        rig.picture().cursors.PlaceSpectrumCursor(0, 4 * 8, -1);
        rig.picture().cursors.PlaceSpectrumCursor(1, 4 * 12, -1);
        s = rig.Sweep();
        QCOMPARE(TextAtOr(s, row(6)), std::string("  BW mW  "));
    }

    // Cursor 1 solid and cursor 2 dashed in the channel's colour; the lines on screen are
    // erased in the background colour before the cursors are drawn again.
    void cursorLinesAndTheirErase() {
        SpectrumRig rig;
        rig.FillSine(0, 256, 10, 100);
        rig.Sweep();
        rig.picture().cursors.PlaceSpectrumCursor(0, 100, 150);
        rig.picture().cursors.PlaceSpectrumCursor(1, 300, 400);
        RecordingSurface s = rig.Update(core::kHintRedraw);
        const Pen solid{PenStyle::Solid, kBlue, 0};
        const Pen dashed{PenStyle::Dash, kBlue, 0};
        QCOMPARE(CountLines(s, solid, {160, 60}, {160, 660}), 1);
        QCOMPARE(CountLines(s, solid, {60, 210}, {572, 210}), 1);
        QCOMPARE(CountLines(s, dashed, {360, 60}, {360, 660}), 1);
        QCOMPARE(CountLines(s, dashed, {60, 460}, {572, 460}), 1);
        QCOMPARE(rig.fields().lastCursorLines, (std::array<int16_t, 4>{100, 300, 150, 400}));

        rig.picture().cursors.PlaceSpectrumCursor(0, 120, 700); // Y far below: removed
        s = rig.Update(core::kHintRedraw);
        QCOMPARE(CountLines(s, kBackgroundPen, {160, 60}, {160, 660}), 1);
        QCOMPARE(CountLines(s, kBackgroundPen, {60, 210}, {572, 210}), 1);
        QCOMPARE(CountLines(s, solid, {180, 60}, {180, 660}), 1);
        QCOMPARE(CountLines(s, solid, {60, 210}, {572, 210}), 0);
        QCOMPARE(rig.fields().lastCursorLines[2], int16_t{-1});

        // The sweep rate halves nyquist: the X line follows its frequency on the linear axis,
        // and a frequency beyond the new axis has no line.
        const float f1 = rig.fields().cursorFrequencies[0][0];
        rig.live.sweep.sampleIntervalNs = 40000;
        s = rig.Update(core::kHintRedraw);
        const int x1 = static_cast<int>(f1 * 508.0 / 12500.0 + 0.5);
        QCOMPARE(rig.fields().cursorPixels[0][0], x1);
        QCOMPARE(CountLines(s, solid, {60 + x1, 60}, {60 + x1, 660}), 1);
        QVERIFY(rig.fields().cursorFrequencies[0][1] > 12500.0f);
        QCOMPARE(CountLines(s, dashed, {360, 60}, {360, 660}), 0);
        QCOMPARE(rig.fields().lastCursorLines[1], int16_t{-1});
        QCOMPARE(CountLines(s, dashed, {60, 460}, {572, 460}), 1);
    }

    // The block at the right: six labels, each with its value one line below.
    void cursorBlock() {
        SpectrumRig rig;
        rig.FillSine(0, 256, 10, 100);
        rig.Sweep();
        spectrum::SpectrumCursors& c = rig.picture().cursors;
        const int x = 572 + RecordingSurface::kProportionalCharWidth;
        const int step = 2 * kLineHeight + kLineHeight / 2;
        const auto label = [&](int i) { return Point{x, 60 + kLineHeight + i * step}; };
        const auto value = [&](int i) { return Point{x, 60 + 2 * kLineHeight + i * step}; };
        RecordingSurface s = rig.Update(core::kHintRedraw);
        const char* labels[] = {"X-Cursor 1", "Y-Cursor 1", "X-Cursor 2",
                                "Y-Cursor 2", "Delta X",    "Delta Y"};
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(TextAtOr(s, label(i)), std::string(labels[i]));
            QCOMPARE(TextAtOr(s, value(i)), std::string(12, ' '));
            QCOMPARE(TextAt(s, label(i))->vAlign, framework::VAlign::Bottom);
        }
        c.PlaceSpectrumCursor(0, 200, 500);
        c.PlaceSpectrumCursor(1, 100, 100);
        s = rig.Update(core::kHintRedraw);
        const auto& f = rig.fields().cursorFrequencies[0];
        const auto& l = rig.fields().cursorLevels[0];
        QVERIFY(l[0] < l[1]);
        QCOMPARE(TextAtOr(s, value(0)), display::FormatFrequency(f[0]));
        QCOMPARE(TextAtOr(s, value(1)), display::FormatDecibels(l[0]));
        QCOMPARE(TextAtOr(s, value(2)), display::FormatFrequency(f[1]));
        QCOMPARE(TextAtOr(s, value(3)), display::FormatDecibels(l[1]));
        QCOMPARE(TextAtOr(s, value(4)), display::FormatFrequency(f[0] - f[1])); // never negative
        QCOMPARE(TextAtOr(s, value(5)), display::FormatDecibels(l[0] - l[1]));  // negative
        QVERIFY(TextAtOr(s, value(5)).find('-') != std::string::npos);

        c.PlaceSpectrumCursor(1, 100, 900); // cursor 2 has no level part now
        s = rig.Update(core::kHintRedraw);
        QCOMPARE(TextAtOr(s, value(3)), std::string(12, ' '));
        QCOMPARE(TextAtOr(s, value(5)), std::string(12, ' '));
        QCOMPARE(TextAtOr(s, value(4)), display::FormatFrequency(f[0] - f[1]));

        rig.Setup([](spectrum::SpectrumSetupValues& v) { v.dbChecked = 0; });
        rig.Sweep();
        c.PlaceSpectrumCursor(0, 200, 500);
        s = rig.Update(core::kHintRedraw);
        QCOMPARE(TextAtOr(s, value(1)), display::FormatMilliwatts(l[0]));
    }

    // Frequencies and levels of cursor pixels, and their status texts.
    void cursorValuesAndStatusTexts() {
        SpectrumRig rig;
        spectrum::SpectrumCursors& c = rig.picture().cursors;
        rig.FillSine(0, 256, 10, 100);
        rig.Sweep();
        // Linear axis, 128 bins 4 units apart: the last bin's column reads nyquist.
        c.PlaceSpectrumCursor(0, 508, 0);
        QCOMPARE(rig.fields().cursorFrequencies[0][0], 25000.0f);
        QCOMPARE(c.FrequencyStatusText(0), std::string("  25.000 KHz"));
        QCOMPARE(c.LevelStatusText(0), CPrintf("%8.3f dB", double{rig.computation().scaleTop()}));
        c.PlaceSpectrumCursor(0, 2, 600);
        QCOMPARE(c.FrequencyStatusText(0), CPrintf("%8.3f Hz", 2 / 508.0f * 25000.0f));
        QCOMPARE(rig.fields().cursorLevels[0][0], rig.computation().scaleBottom());
        QCOMPARE(c.FrequencyStatusText(1), std::string("X - Cursor 2"));
        QCOMPARE(c.LevelStatusText(1), std::string("Y - Cursor 2"));

        rig.live.sweep.sampleIntervalNs = 100; // nyquist 5 MHz
        rig.Update(core::kHintRedraw);
        c.PlaceSpectrumCursor(1, 254, 300);
        QCOMPARE(c.FrequencyStatusText(1), std::string("   2.500 MHz"));

        // Logarithmic axis from 10 Hz (nyquist 25 kHz): decades of 128 columns.
        rig.live.sweep.sampleIntervalNs = 20000;
        rig.picture().ViewSetup(Settings(8, 1));
        rig.Sweep();
        QCOMPARE(rig.computation().axisLow(), 10.0f);
        struct Case {
            int x;
            float hz;
        };
        const Case cases[] = {{0, 10.0f},
                              {128, 100.0f},
                              {64, 10.0f * std::pow(10.0f, 64.5f / 128.0f)},
                              {384, 10000.0f},
                              {511, 10000.0f * std::pow(10.0f, 127.5f / 128.0f)}};
        for (const Case& k : cases) {
            c.PlaceSpectrumCursor(0, k.x, 10);
            QVERIFY2(std::fabs(rig.fields().cursorFrequencies[0][0] - k.hz) <= 1e-5f * k.hz,
                     qPrintable(QString::number(k.x)));
        }
        c.PlaceSpectrumCursor(0, 64, 10);
        QCOMPARE(c.FrequencyStatusText(0), std::string("  31.908 Hz"));

        rig.Setup([](spectrum::SpectrumSetupValues& v) { v.dbChecked = 0; });
        rig.Sweep();
        c.PlaceSpectrumCursor(0, 64, 300);
        QCOMPARE(c.LevelStatusText(0),
                 CPrintf("%8.3f mW", double{rig.computation().scaleTop() / 2}));
    }

    // 8192 points at 25 kHz on the logarithmic axis from 10 Hz: the bins at 3.05 and 9.16 Hz lie
    // left of the plot and are not drawn; the trace starts with the bin at 15.3 Hz, column 23.
    void logAxisDrawsNoBinBelowItsLowEnd() {
        SpectrumRig rig;
        rig.Setup([](spectrum::SpectrumSetupValues& v) {
            v.sizeChoice = 5;
            v.logChecked = 1;
        });
        rig.FillSine(0, 8192, 16.384, 2000);
        const RecordingSurface s = rig.Sweep();
        const std::vector<Point> blue = TracePoints(s, kBlue);
        const spectrum::SpectrumComputation& c = rig.computation();
        QCOMPARE(blue.size(), std::size_t(c.pointCount() - 2));
        QCOMPARE(blue.front(), (Point{kLeft + 23, kTop + c.traceRows(0)[2]}));
        for (std::size_t j = 0; j < blue.size(); ++j) {
            QCOMPARE(blue[j],
                     (Point{kLeft + c.pointColumn(int(j) + 2), kTop + c.traceRows(0)[j + 2]}));
        }
        // Erased as drawn.
        const RecordingSurface next = rig.Sweep();
        const auto erased = PointsOf(LinesWith(next, kBackgroundPen));
        QVERIFY(std::search(erased.begin(), erased.end(), blue.begin(), blue.end()) !=
                erased.end());
    }

    // A new scale re-places the cursors at their pixels: their levels follow, with the texts.
    void cursorsFollowANewScale() {
        SpectrumRig rig;
        rig.FillSine(0, 256, 10, 100);
        rig.Sweep();
        rig.picture().cursors.PlaceSpectrumCursor(0, 40, 300);
        const float before = rig.fields().cursorLevels[0][0];
        rig.paneWrites = 0;
        rig.FillSine(0, 256, 10, 10);
        rig.Sweep();
        QCOMPARE(rig.paneWrites, 4);
        QCOMPARE(rig.fields().cursorPixels[0][1], 300);
        QCOMPARE(rig.fields().cursorLevels[0][0], rig.picture().cursors.LevelOfRow(300));
        QVERIFY(rig.fields().cursorLevels[0][0] != before);
        QCOMPARE(rig.panes[1], rig.picture().cursors.LevelStatusText(0));
    }

    // The phase trace in green, on the linear axis only.
    void phaseTrace() {
        SpectrumRig rig;
        rig.FillSine(0, 256, 10, 100);
        rig.Setup([](spectrum::SpectrumSetupValues& v) { v.phaseChecked = 1; });
        QCOMPARE(rig.analyzer().phaseEnabled, 1);
        RecordingSurface s = rig.Sweep();
        QCOMPARE(rig.fields().traceVisible[2], int16_t{0});
        QCOMPARE(TracePoints(s, kGreen), ExpectedTrace(rig.computation(), 2));
        QCOMPARE(TracePoints(s, kGreen).size(), std::size_t{128});

        rig.Setup([](spectrum::SpectrumSetupValues& v) { v.logChecked = 1; });
        s = rig.Sweep();
        QCOMPARE(rig.fields().traceVisible[2], int16_t{-1});
        QVERIFY(TracePoints(s, kGreen).empty());
        QCOMPARE(TracePoints(s, kBlue), ExpectedTrace(rig.computation(), 0));
        QCOMPARE(TracePoints(s, kBlue).size(), std::size_t(rig.computation().pointCount()));
    }

    // The other channel: its own cursors, and the first redraw erases the old channel's trace
    // once; the second erases only the new channel's.
    void switchingToTheOtherChannel() {
        SpectrumRig rig;
        rig.FillSine(0, 256, 10, 100);
        rig.FillSine(1, 256, 40, 100);
        rig.Sweep();
        rig.Update(core::kHintRedraw);
        rig.picture().cursors.PlaceSpectrumCursor(0, 100, 100);
        const std::vector<Point> blue = ExpectedTrace(rig.computation(), 0);

        rig.core.state.selectedChannel = 1;
        RecordingSurface s = rig.Update(core::kHintRedraw);
        // Channel 2's own spectrum, not channel 1's in red: its peak is in bin 40.
        QCOMPARE(TracePoints(s, kRed), ExpectedTrace(rig.computation(), 1));
        const auto rows = rig.computation().traceRows(1);
        QCOMPARE(std::min_element(rows.begin(), rows.end()) - rows.begin(), std::ptrdiff_t{40});
        QVERIFY(TracePoints(s, kBlue).empty());
        QCOMPARE(CountLines(s, Pen{PenStyle::Solid, kBlue, 0}, {160, 60}, {160, 660}), 0);
        QCOMPARE(rig.fields().lastChannel, int16_t{1});
        QCOMPARE(rig.picture().cursors.FrequencyStatusText(0), std::string("X - Cursor 1"));
        const auto erased = PointsOf(LinesWith(s, kBackgroundPen));
        QVERIFY(std::search(erased.begin(), erased.end(), blue.begin(), blue.end()) !=
                erased.end());

        const std::vector<Point> red = ExpectedTrace(rig.computation(), 1);
        s = rig.Update(core::kHintRedraw);
        const auto again = PointsOf(LinesWith(s, kBackgroundPen));
        QVERIFY(std::search(again.begin(), again.end(), blue.begin(), blue.end()) == again.end());
        QVERIFY(std::search(again.begin(), again.end(), red.begin(), red.end()) != again.end());

        rig.core.state.selectedChannel = 0; // back: channel 1's cursor is still there
        s = rig.Update(core::kHintRedraw);
        QCOMPARE(CountLines(s, Pen{PenStyle::Solid, kBlue, 0}, {160, 60}, {160, 660}), 1);
    }

    // Through the view's own method on its window image.
    void viewSwitchesChannelsOnItsWindow() {
        SpectrumRig rig;
        rig.view->resize(760, 900);
        rig.view->show();
        QVERIFY(QTest::qWaitForWindowExposed(rig.view.get()));
        QCOMPARE(rig.view->WindowImage().size(), QSize(760, 900));
        rig.FillSine(0, 256, 10, 100);
        rig.view->OnUpdate(rig.live, core::kHintSweepComplete);
        QCOMPARE(rig.picture().drawing.PointsOnScreen(0), std::size_t{128});
        {
            // A stray mark beside the plot, where no update draws: only a repaint clears it.
            const auto surface = rig.view->WindowSurface();
            surface->SetPen(Pen{PenStyle::Solid, kBlack, 0});
            surface->DrawLine({700, 400}, {700, 420});
        }
        QCOMPARE(rig.view->WindowImage().pixel(700, 410) & 0xFFFFFF, 0u);
        rig.core.state.selectedChannel = 1;
        rig.paneWrites = 0;
        rig.view->OnChannelSelected();
        QCOMPARE(rig.view->WindowImage().pixel(700, 410) & 0xFFFFFF, 0xFFFFFFu);
        QVERIFY(rig.paneWrites >= 4);
        QCOMPARE(rig.panes[0], std::string("X - Cursor 1"));
        QCOMPARE(rig.picture().drawing.PointsOnScreen(0), std::size_t{0});
        QCOMPARE(rig.picture().drawing.PointsOnScreen(1), std::size_t{128});
        const QImage& image = rig.view->WindowImage();
        int blue = 0;
        int red = 0;
        for (int y = 61; y < 660 && y < image.height(); ++y) {
            for (int x = 61; x < 572 && x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y) & 0xFFFFFF;
                blue += p == 0x0000FF ? 1 : 0;
                red += p == 0xFF0000 ? 1 : 0;
            }
        }
        QCOMPARE(blue, 0);
        QVERIFY(red > 100);
    }
};

QTEST_MAIN(SpectrumDrawingTest)
#include "spectrum_drawing_test.moc"
