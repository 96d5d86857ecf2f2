// What the scope view draws on each update and on a repaint, on the recording surface: trace
// segments, the erase pass, markers, grid, X-Y figure, cursor lines and the cursor panel.

#include "core/run_state.h"
#include "display/scope/quivex_view.h"
#include "scope_rig.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <clocale>

using namespace scopetest;
using display::GraticuleRect;

namespace {

// Erasing means drawing the same line again in the background colour, so a white line on the
// recording surface counts as an erase throughout these tests.
constexpr Pen kBackgroundPen{PenStyle::Solid, kWhite, 0};
constexpr Pen kBlackPen{PenStyle::Solid, kBlackColour, 0};

// Gives the points a time trace should have from firstOffset to lastOffset, both included. The
// offset serves directly as sample index, so this fits only a window that starts at sample 0. The
// step is the distance between columns: with step 10, offset 50 lands at x = 60 + 500 = 560.
std::vector<Point> ExpectedTrace(const core::CQuivexDoc& doc, int ch, int firstOffset,
                                 int lastOffset, int step = 1) {
    std::vector<Point> out;
    const int position = doc.channels[static_cast<std::size_t>(ch)].position;
    for (int j = firstOffset; j <= lastOffset; ++j) {
        out.push_back(
            {kLeft + j * step,
             kTop +
                 Row(doc.sampleBuffers[static_cast<std::size_t>(ch)][static_cast<std::size_t>(j)],
                     position)});
    }
    return out;
}

// Gives the place of the first line of a colour in drawing order, or -1 if there is none. Since -1
// is smaller than a real index, a test of "a before b" is meaningful only once a is known to
// exist.
int IndexOfFirst(const RecordingSurface& s, Color colour) {
    for (std::size_t i = 0; i < s.drawn.size(); ++i) {
        if (s.drawn[i].kind == DrawnPrimitive::Kind::Line && s.drawn[i].pen.color == colour) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The pen style alone separates the grid from the rest: frame, traces and markers are solid, and
// the second cursor is dashed.
std::vector<DrawnPrimitive> DottedLines(const RecordingSurface& s) {
    std::vector<DrawnPrimitive> out;
    for (const DrawnPrimitive& p : s.OfKind(DrawnPrimitive::Kind::Line)) {
        if (p.pen.style == PenStyle::Dot) {
            out.push_back(p);
        }
    }
    return out;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot with the suffix _data supplies the rows for
// the slot of the same name. Each test builds its own ScopeRig, so no view or document state
// passes from one to the next. QCOMPARE and QVERIFY return from the slot when they fail, so later
// lines may rely on what they checked.
class ScopeDrawingTest : public QObject {
    Q_OBJECT

private slots:
    void startsWithItsInitialFields() {
        ScopeRig rig;
        const display::ScopeFields& f = rig.fields();
        QCOMPARE(f.traceRows[0][0], int16_t{0});
        QCOMPARE(f.traceRows[0][239], int16_t{239});
        QCOMPARE(f.traceRows[0][240], int16_t{240});
        QCOMPARE(f.traceRows[0][255], int16_t{240}); // capped
        QCOMPARE(f.traceRows[0][256], int16_t{0});   // mod 256
        // The second row array runs the same pattern seven steps ahead, (i + 7) mod 256 capped at
        // 240: index 233 gives 240, 249 gives 256 mod 256 = 0, and 511 gives 518 mod 256 = 6.
        QCOMPARE(f.traceRows[1][0], int16_t{7});
        QCOMPARE(f.traceRows[1][249], int16_t{0});
        QCOMPARE(f.traceRows[1][233], int16_t{240});
        QCOMPARE(f.traceRows[1][511], int16_t{6});
        QCOMPARE(f.channelColours[0], kBlue);
        QCOMPARE(f.channelColours[1], kRed);
        QCOMPARE(f.cursorPixels[1][3], -1);
        QCOMPARE(f.expansion, 1);
        QCOMPARE(f.drawnExpansion, 1);
        QCOMPARE(f.traceWidth, 500);
        // Here -1 means that nothing is on screen yet, so a first update has no old line or marker
        // to erase.
        QCOMPARE(f.lastCursorLines[2], int16_t{-1});
        QCOMPARE(f.lastMarkerRows[2], int16_t{-1});
        QCOMPARE(f.redrawPending, 0);
        QCOMPARE(rig.view->TotalSize(), (framework::Size{700, 500}));
        QCOMPARE(GraticuleRect, (framework::Rect{60, 60, 560, 300}));
    }

    void gridHasTheDivisionsOfTheDeviceFamily_data() {
        QTest::addColumn<int>("family");
        QTest::addColumn<int>("rowsPerDivision");
        QTest::newRow("type 1: 6 divisions") << 0 << 40;
        QTest::newRow("others: 10 divisions") << 1 << 24;
    }
    void gridHasTheDivisionsOfTheDeviceFamily() {
        QFETCH(int, family);
        QFETCH(int, rowsPerDivision);
        ScopeRig rig;
        rig.core.state.deviceFamily = static_cast<int16_t>(family);
        const RecordingSurface s = rig.Paint();
        std::vector<int> rows;
        std::vector<int> columns;
        for (const DrawnPrimitive& p : DottedLines(s)) {
            if (p.from.y == p.to.y) {
                QCOMPARE(p.from.x, 60);
                QCOMPARE(p.to.x, 560);
                rows.push_back(p.from.y - kTop);
            } else {
                QCOMPARE(p.from.y, 60);
                QCOMPARE(p.to.y, 300);
                columns.push_back(p.from.x - kLeft);
            }
        }
        // Only the inner division lines are dotted, because the outer edges belong to the frame.
        // 240 / 40 = 6 divisions therefore need 5 rows, and 240 / 24 = 10 divisions need 9.
        const int n = 240 / rowsPerDivision;
        QCOMPARE(rows.size(), static_cast<std::size_t>(n - 1));
        for (int i = 1; i < n; ++i) {
            QCOMPARE(rows[static_cast<std::size_t>(i - 1)], i * rowsPerDivision);
        }
        // The columns are the same for both families: ten divisions of 50 pixels across the 500
        // pixel width, again without the two edges.
        QCOMPARE(columns, (std::vector<int>{50, 100, 150, 200, 250, 300, 350, 400, 450}));
        // The frame, as four solid black lines around the graticule.
        QCOMPARE(CountLines(s, kBlackPen, {60, 60}, {560, 60}), 1);
        QCOMPARE(CountLines(s, kBlackPen, {560, 60}, {560, 300}), 1);
        QCOMPARE(CountLines(s, kBlackPen, {560, 300}, {60, 300}), 1);
        QCOMPARE(CountLines(s, kBlackPen, {60, 300}, {60, 60}), 1);
    }

    // Each update draws the segment from the last drawn offset to the newest one, one polyline
    // per channel; an update without new samples draws the same segment again.
    void newSamplesDrawOnlyTheNewSegment() {
        ScopeRig rig;
        rig.FillRamps();
        // The position is subtracted from the row, so a negative value moves a trace down and a
        // positive one moves it up. The two values push the traces against opposite edges.
        rig.live.channels[0].position = -100; // rows below 240 are clamped to it
        rig.live.channels[1].position = 100;  // rows above 0 to 0
        rig.Update(core::kHintNewSweep);
        RecordingSurface s = rig.SweepTo(100);
        QCOMPARE(PointsOf(TraceSegments(s, kBlue)), ExpectedTrace(rig.live, 0, 0, 99));
        QCOMPARE(PointsOf(TraceSegments(s, kRed)), ExpectedTrace(rig.live, 1, 0, 99));
        QCOMPARE(s.polylines, 2);

        s = rig.SweepTo(150);
        // A segment runs from offset prevCount - 1 to curCount - 1, here from 99 to 149. Repeating
        // the last point already drawn joins the polylines without a gap between 99 and 100.
        QCOMPARE(PointsOf(TraceSegments(s, kBlue)), ExpectedTrace(rig.live, 0, 99, 149));
        QCOMPARE(PointsOf(TraceSegments(s, kRed)), ExpectedTrace(rig.live, 1, 99, 149));
        QCOMPARE(rig.fields().prevCount, 100u);
        QCOMPARE(rig.fields().curCount, 150u);

        // No samples in the window (end <= first): the counts stay and the last segment is
        // drawn again, which changes nothing on screen.
        s = rig.SweepTo(0);
        QCOMPARE(rig.fields().prevCount, 100u);
        QCOMPARE(rig.fields().curCount, 150u);
        QCOMPARE(PointsOf(TraceSegments(s, kBlue)), ExpectedTrace(rig.live, 0, 99, 149));
        // The same count again: both counters meet and nothing is drawn.
        s = rig.SweepTo(150);
        QCOMPARE(rig.fields().prevCount, 150u);
        QCOMPARE(rig.fields().curCount, 150u);
        QCOMPARE(s.polylines, 0);

        // Past the window only its 500 samples count.
        s = rig.SweepTo(800);
        QCOMPARE(rig.fields().curCount, 500u);
        QCOMPARE(PointsOf(TraceSegments(s, kBlue)), ExpectedTrace(rig.live, 0, 149, 499));
    }

    void expansionTenDrawsEveryTenthColumn_data() {
        QTest::addColumn<int>("samples");
        QTest::addColumn<int>("lastOffset");
        QTest::newRow("full window") << 500 << 50;
        QTest::newRow("100 samples of a slow sweep") << 100 << 10;
    }
    void expansionTenDrawsEveryTenthColumn() {
        QFETCH(int, samples);
        QFETCH(int, lastOffset);
        ScopeRig rig;
        rig.FillRamps();
        rig.fields().expansion = 10;
        rig.Update(core::kHintNewSweep);
        const RecordingSurface s = rig.SweepTo(samples);
        // At expansion 10 the sample count is divided by ten, and sample j stands at column 10 *
        // j. So 100 samples give offsets 0 to 10, and 500 give 0 to 50, which ends on the right
        // edge at x = 560.
        QCOMPARE(PointsOf(TraceSegments(s, kBlue, 10)),
                 ExpectedTrace(rig.live, 0, 0, lastOffset, 10));
        QCOMPARE(TraceSegments(s, kBlue, 1).size(), std::size_t{0});
    }

    // Traces are on screen; a new sweep erases them now, at the next data update, or never.
    void newSweepErasesAsTheFlagsSay_data() {
        QTest::addColumn<bool>("settingsChanged");
        QTest::addColumn<bool>("eraseEachSweep");
        QTest::newRow("neither: the new sweep draws over the old") << false << false;
        QTest::newRow("settings changed: erased at once") << true << false;
        QTest::newRow("erase each sweep: erased at the next update") << false << true;
        QTest::newRow("settings changed wins") << true << true;
    }
    void newSweepErasesAsTheFlagsSay() {
        QFETCH(bool, settingsChanged);
        QFETCH(bool, eraseEachSweep);
        ScopeRig rig;
        rig.FillRamps();
        rig.Update(core::kHintNewSweep);
        rig.SweepTo(500);
        // The points are noted before the next sweep starts, so that the erase can be compared
        // with what was really drawn.
        const std::vector<Point> onScreen = ExpectedTrace(rig.live, 0, 0, 499);
        rig.core.state.settingsChanged = settingsChanged ? 1 : 0;
        rig.core.state.eraseEachSweep = eraseEachSweep ? 1 : 0;

        const RecordingSurface start = rig.Update(core::kHintNewSweep);
        QCOMPARE(rig.fields().prevCount, 0u);
        QCOMPARE(rig.fields().curCount, 0u);
        // The update consumes this flag. If it stayed at 1, the following sweep would be erased at
        // once as well.
        QCOMPARE(rig.core.state.settingsChanged, int16_t{0});
        if (settingsChanged) {
            // The old polylines again in the background colour, then markers, frame, grid.
            QCOMPARE(PointsOf(TraceSegments(start, kWhite)).size(), std::size_t{2 * 500});
            // A polyline has one point more than it has segments. The first 499 segments are
            // therefore the 500 points of channel 1, and the total is 2 * 500 points here but 2 *
            // 499 segments in the count further down.
            const auto erased = TraceSegments(start, kWhite);
            QCOMPARE(PointsOf({erased.begin(), erased.begin() + 499}), onScreen);
            QCOMPARE(CountLines(start, kBlackPen, {60, 60}, {560, 60}), 1);
            QCOMPARE(DottedLines(start).size(), std::size_t{5 + 9});
            QCOMPARE(rig.fields().redrawPending, 0);
        } else {
            // Without changed settings the new sweep itself draws nothing; at most it notes in
            // redrawPending that the next data update has to erase first.
            QVERIFY(start.drawn.empty());
            QCOMPARE(rig.fields().redrawPending, eraseEachSweep ? 1 : 0);
        }

        rig.live.sampleBuffers[0][0] = 100; // the new sweep's data
        const RecordingSurface next = rig.SweepTo(50);
        // With both flags set the old traces have already gone at the new sweep, nothing is left
        // pending, and the next update must not erase a second time.
        const bool erasedNow = eraseEachSweep && !settingsChanged;
        QCOMPARE(TraceSegments(next, kWhite).size(), std::size_t(erasedNow ? 2 * 499 : 0));
        if (erasedNow) {
            // The order matters: erasing after the new segment was drawn would also wipe out the
            // pixels where old and new traces cross.
            QVERIFY(IndexOfFirst(next, kWhite) < IndexOfFirst(next, kBlue));
        }
        QCOMPARE(PointsOf(TraceSegments(next, kBlue)), ExpectedTrace(rig.live, 0, 0, 49));
        QCOMPARE(rig.fields().redrawPending, 0);
    }

    // A new expansion erases the traces with the step they were drawn with.
    void newExpansionErasesWithTheOldStep() {
        ScopeRig rig;
        rig.FillRamps();
        rig.Update(core::kHintNewSweep);
        rig.SweepTo(500);
        rig.fields().expansion = 10;
        RecordingSurface s = rig.Update(core::kHintRedraw);
        // drawnExpansion keeps the step of the traces on screen apart from the step now asked for.
        // An erase with the new step would paint white over other pixels and leave the old traces
        // standing.
        QCOMPARE(PointsOf(TraceSegments(s, kWhite, 1)).size(), std::size_t{2 * 500});
        QCOMPARE(TraceSegments(s, kWhite, 10).size(), std::size_t{0});
        QCOMPARE(rig.fields().drawnExpansion, 10);
        // The window's samples again at the new step; the next erase uses that step.
        QCOMPARE(PointsOf(TraceSegments(s, kBlue, 10)), ExpectedTrace(rig.live, 0, 0, 50, 10));
        rig.fields().expansion = 1;
        s = rig.Update(core::kHintRedraw);
        // Each of the two channels has 500 / 10 = 50 segments at the wide step.
        QCOMPARE(TraceSegments(s, kWhite, 10).size(), std::size_t{2 * 50});
    }

    void channelThatIsOffIsNeitherDrawnNorErased() {
        ScopeRig rig;
        rig.FillRamps();
        rig.live.channels[1].mode = 0; // OFF
        rig.Update(core::kHintNewSweep);
        RecordingSurface s = rig.SweepTo(500);
        QCOMPARE(TraceSegments(s, kRed).size(), std::size_t{0});
        QCOMPARE(TraceSegments(s, kBlue).size(), std::size_t{499});
        // The view holds -1 for a channel that is off. The repaint and the erase below skip it
        // just as the drawing does.
        QCOMPARE(rig.fields().traceMode[1], int16_t{-1});
        s = rig.Paint();
        QCOMPARE(TraceSegments(s, kRed).size(), std::size_t{0});
        QCOMPARE(TraceSegments(s, kBlue).size(), std::size_t{499});

        rig.core.state.settingsChanged = 1;
        s = rig.Update(core::kHintNewSweep);
        // Only one channel's points appear in the background colour: a polyline for the channel
        // that was never drawn would cut white lines through the grid.
        QCOMPARE(PointsOf(TraceSegments(s, kWhite)), ExpectedTrace(rig.live, 0, 0, 499));
    }

    void xyModeConvertsWithoutClampAndShowsTheSquareGrid() {
        ScopeRig rig;
        rig.live.channels[1].position = -5;
        const int16_t ch1[] = {64, -128, 0};
        const int16_t ch2[] = {64, 0, -128};
        for (std::size_t i = 0; i < 3; ++i) {
            rig.live.sampleBuffers[0][i] = ch1[i];
            rig.live.sampleBuffers[1][i] = ch2[i];
        }
        rig.live.channels[0].position = -100; // row 240 + 100 for -128: beyond the graticule
        rig.fields().xyMode = 1;
        rig.Update(core::kHintNewSweep);
        const RecordingSurface s = rig.SweepTo(3);
        const auto& rows = rig.fields().traceRows;
        // Vertical: SampleToRow(ch1, 240) - position of channel 1.
        QCOMPARE(rows[0][0], int16_t{60 + 100});
        // SampleToRow(v, 240) is 240 - (v + 128) * 240 / 256, so 64 gives 60 and -128 gives 240.
        // Subtracting the position of -100 adds 100 to each. The result 340 lies below the last
        // graticule row, 240, and is kept, where a time trace would be clamped.
        QCOMPARE(rows[0][1], int16_t{240 + 100});
        // Horizontal: SampleToRow(-ch2, 240) + position of channel 2 + 130.
        QCOMPARE(rows[1][0], int16_t{180 - 5 + 130});
        // Negating the sample makes larger counts go to the right. The 130 centres a figure 240
        // wide in the 500 columns, as (500 - 240) / 2 = 130. For sample 0 this is 120 - 5 + 130 =
        // 245.
        QCOMPARE(rows[1][1], int16_t{120 - 5 + 130});
        QCOMPARE(rows[1][2], int16_t{0 - 5 + 130});
        // The figure has no fixed column step and here runs leftwards, from x = 365 to 305 to 185,
        // so its lines are picked by colour alone.
        const std::vector<Point> drawn = PointsOf([&] {
            std::vector<DrawnPrimitive> out;
            for (const DrawnPrimitive& p : s.OfKind(DrawnPrimitive::Kind::Line)) {
                if (p.pen.color == kBlue) {
                    out.push_back(p);
                }
            }
            return out;
        }());
        QCOMPARE(drawn, (std::vector<Point>{{60 + rows[1][0], 60 + rows[0][0]},
                                            {60 + rows[1][1], 60 + rows[0][1]},
                                            {60 + rows[1][2], 60 + rows[0][2]}}));
        QCOMPARE(TraceSegments(s, kRed).size(), std::size_t{0});

        const RecordingSurface paint = rig.Paint();
        std::vector<int> columns;
        for (const DrawnPrimitive& p : DottedLines(paint)) {
            if (p.from.x == p.to.x) {
                columns.push_back(p.from.x);
            }
        }
        // The square starts at 60 + 130 = 190 and ends at 190 + 240 = 430. Its columns are 40
        // apart like the rows of this device family, and both side edges are dotted too, unlike in
        // the time grid.
        QCOMPARE(columns, (std::vector<int>{190, 230, 270, 310, 350, 390, 430}));
        QCOMPARE(paint.polylines, 1); // the figure, not two time traces
    }

    // A marker whose row changed is drawn in the background at its old row first; a trigger
    // marker goes away when the trigger becomes external.
    void markersMoveAndAreErasedAtTheirOldRow() {
        ScopeRig rig;
        // This first paint fills the record of marker rows that the later erases depend on.
        rig.Paint();
        QCOMPARE(rig.fields().lastMarkerRows[0], int16_t{180});
        QCOMPARE(rig.fields().lastMarkerRows[2], int16_t{180});

        rig.live.channels[0].position = 20;
        rig.live.sweep.triggerLevel = 30;
        RecordingSurface s = rig.Update(core::kHintRedraw);
        // At row 180 both channel markers share the arm from x = 58 to 52. Channel 1 adds a tick
        // upwards to 175, channel 2 one downwards to 185, and the trigger goes on to x = 46. Only
        // markers that moved are erased, hence a single background arm.
        QCOMPARE(CountLines(s, kBackgroundPen, {58, 180}, {52, 180}), 1);
        QCOMPARE(CountLines(s, kBackgroundPen, {52, 180}, {52, 175}), 1);
        QCOMPARE(CountLines(s, kBackgroundPen, {52, 180}, {52, 185}), 0); // channel 2 stayed
        QCOMPARE(CountLines(s, kBackgroundPen, {52, 180}, {46, 180}), 1); // old trigger
        const Pen blue{PenStyle::Solid, kBlue, 0};
        QCOMPARE(CountLines(s, blue, {58, 160}, {52, 160}), 2); // RedrawTraceArea and hint 4
        QCOMPARE(CountLines(s, blue, {52, 160}, {52, 155}), 2);
        QCOMPARE(CountLines(s, {PenStyle::Solid, kRed, 0}, {52, 180}, {52, 185}), 2);
        // The trigger marker follows its channel's position as well as its own level: 180 - 20 -
        // 30 = 130.
        QCOMPARE(CountLines(s, kBlackPen, {52, 130}, {46, 130}), 2);

        s = rig.Update(core::kHintRedraw); // nothing moved: no marker erased
        QCOMPARE(CountLines(s, kBackgroundPen, {58, 160}, {52, 160}), 0);
        QCOMPARE(CountLines(s, kBackgroundPen, {52, 130}, {46, 130}), 0);

        rig.live.sweep.triggerSource = 2; // external
        s = rig.Update(core::kHintRedraw);
        QCOMPARE(CountLines(s, kBackgroundPen, {52, 130}, {46, 130}), 1);
        QCOMPARE(CountLines(s, kBlackPen, {52, 130}, {46, 130}), 0);
        // With the record back at -1, the next update has no old trigger marker to erase again.
        QCOMPARE(rig.fields().lastMarkerRows[2], int16_t{-1});
        s = rig.Update(core::kHintRedraw);
        QCOMPARE(CountLines(s, kBackgroundPen, {52, 130}, {46, 130}), 0);
    }

    // A printed page starts blank and leaves the screen's record of its markers alone.
    void printedPageLeavesTheScreenRecordAlone() {
        ScopeRig rig;
        rig.picture().cursors.SetCursorFromPixel(0, 100, 50);
        rig.Update(core::kHintRedraw);
        rig.live.channels[0].position = 20;
        RecordingSurface paper;
        framework::PrintPage page{paper, 600, 600, {4800, 6300}, 1};
        rig.picture().PrintPage(page);
        // The paper gets the marker at its new row only. A background line for the old row would
        // belong to the screen, which this page never showed.
        QCOMPARE(CountLines(paper, kBackgroundPen, {58, 180}, {52, 180}), 0);
        QCOMPARE(CountLines(paper, {PenStyle::Solid, kBlue, 0}, {58, 160}, {52, 160}), 1);
        const RecordingSurface screen = rig.Update(core::kHintRedraw);
        // The screen still has the marker at 180. If printing had stored the new row 160, this
        // update would see no change and leave the old marker standing.
        QCOMPARE(CountLines(screen, kBackgroundPen, {58, 180}, {52, 180}), 1);
        // The cursor has not moved, yet its line is erased before it is drawn again; unlike
        // markers, cursor lines do not wait for a change.
        QCOMPARE(CountLines(screen, kBackgroundPen, {160, 60}, {160, 300}), 1); // X1 line
    }

    // X lines follow their time when the window moves and hide outside it; Y lines stay.
    void cursorLinesFollowTheTimeWindow() {
        ScopeRig rig;
        rig.live.sweep.recordLength = 1000;
        display::ScopeCursors& c = rig.picture().cursors;
        // Pixels count from the corner of the graticule, so column 100 and row 50 appear as lines
        // at x = 160 and y = 110. The first cursor is solid, the second dashed.
        c.SetCursorFromPixel(0, 100, 50);
        c.SetCursorFromPixel(1, 300, 200);
        const Pen solid{PenStyle::Solid, kBlue, 0};
        const Pen dashed{PenStyle::Dash, kBlue, 0};
        RecordingSurface s = rig.Update(core::kHintRedraw);
        QCOMPARE(CountLines(s, solid, {160, 60}, {160, 300}), 2);
        QCOMPARE(CountLines(s, solid, {60, 110}, {560, 110}), 2);
        QCOMPARE(CountLines(s, dashed, {360, 60}, {360, 300}), 2);
        QCOMPARE(CountLines(s, dashed, {60, 260}, {560, 260}), 2);

        rig.live.sweep.location = 1; // starts at sample 50
        s = rig.Update(core::kHintRedraw);
        QCOMPARE(CountLines(s, kBackgroundPen, {160, 60}, {160, 300}), 1); // erased
        QCOMPARE(CountLines(s, kBackgroundPen, {60, 260}, {560, 260}), 1);
        // The window now starts 50 samples later, so the same times sit 50 columns further left:
        // 100 becomes 50 and 300 becomes 250.
        QCOMPARE(CountLines(s, solid, {110, 60}, {110, 300}), 2);
        QCOMPARE(CountLines(s, dashed, {310, 60}, {310, 300}), 2);
        QCOMPARE(rig.fields().cursorPixels[0][0], 50);

        rig.live.sweep.location = 8; // samples 400..899: both times are outside
        s = rig.Update(core::kHintRedraw);
        for (const DrawnPrimitive& p : s.OfKind(DrawnPrimitive::Kind::Line)) {
            // The strict bounds leave out the channel marker, whose blue tick stands at x = 52,
            // and look only at vertical lines inside the graticule.
            QVERIFY2(
                !(p.pen.color == kBlue && p.from.x == p.to.x && p.from.x > 60 && p.from.x < 560),
                "an X cursor outside the window is drawn");
        }
        QCOMPARE(CountLines(s, solid, {60, 110}, {560, 110}), 2);
        QCOMPARE(rig.fields().cursorPixels[0][0], 50); // kept
        QCOMPARE(rig.fields().cursorPixels[0][2], 250);

        rig.core.state.selectedChannel = 1; // the other channel's cursors: none
        s = rig.Update(core::kHintRedraw);
        QCOMPARE(CountLines(s, solid, {60, 110}, {560, 110}), 0);
        QCOMPARE(CountLines(s, kBackgroundPen, {60, 110}, {560, 110}), 1);
    }

    // At a 13 s delay, 50 us/div and expansion 100 one column is 10 ns: a cursor stays on its
    // column, every arrow key moves it by one, and the delta is exact.
    void cursorLinesKeepTheirColumnAtALongDelay() {
        ScopeRig rig;
        // Near 13 s neighbouring float values are about 0.95 us apart, some 95 columns at 10 ns
        // each. A cursor time rounded to float would jump far off its column, so the column has to
        // survive a finer calculation.
        rig.live.sweep.delaySeconds = 13.0f;
        rig.live.sweep.sampleIntervalNs = 1000;
        rig.fields().expansion = 100;
        display::ScopeCursors& c = rig.picture().cursors;
        // A row of -1 leaves the Y part unset. Cursor 0 is set last, and it is the one that the
        // arrow keys below move.
        c.SetCursorFromPixel(1, 100, -1);
        c.SetCursorFromPixel(0, 250, -1);
        const Pen solid{PenStyle::Solid, kBlue, 0};
        const Pen dashed{PenStyle::Dash, kBlue, 0};
        RecordingSurface s = rig.Update(core::kHintRedraw);
        QCOMPARE(CountLines(s, solid, {310, 60}, {310, 300}), 2);
        QCOMPARE(CountLines(s, dashed, {160, 60}, {160, 300}), 2);
        for (int column = 251; column <= 256; ++column) {
            QVERIFY(c.MoveActiveCursor(display::ArrowKey::Right));
            s = rig.Update(core::kHintRedraw);
            QCOMPARE(rig.fields().cursorPixels[0][0], column);
            QCOMPARE(CountLines(s, solid, {60 + column, 60}, {60 + column, 300}), 2);
        }
        const int h = RecordingSurface::kAscent + RecordingSurface::kDescent + 2;
        // With h = 18 this is the value under the fifth label: x = 560 + 18 = 578 and y = 78 + 4 *
        // 45 + 18 = 276.
        const DrawnPrimitive* delta = TextAt(s, {560 + h, 60 + h + 4 * (2 * h + h / 2) + h});
        QVERIFY(delta != nullptr);
        QCOMPARE(delta->text, std::string("  1.560 uSec      ")); // 156 columns of 10 ns
    }

    // The cursor block: label at y, value at y + h, the next label 2h + h/2 further down;
    // deltas only when both parts are set, Delta X absolute, Delta Y signed.
    void cursorPanelShowsValuesAndDeltas_data() {
        QTest::addColumn<int>("x1");
        QTest::addColumn<int>("y1");
        QTest::addColumn<int>("x2");
        QTest::addColumn<int>("y2");
        QTest::addColumn<QString>("deltaX");
        QTest::addColumn<QString>("deltaY");
        const QString blank(12, ' ');
        QTest::newRow("cursor 1 only") << 100 << 0 << -1 << -1 << blank << blank;
        // Delta Y is cursor 1 minus cursor 2, 30 - (-15) = 45 V. Swapping the cursors turns its
        // sign but leaves Delta X at 500 ms.
        QTest::newRow("both") << 100 << 0 << 350 << 180 << "500.000 mSec      "
                              << " 45.000 V ";
        QTest::newRow("reversed: Delta X absolute, Delta Y signed")
            << 350 << 180 << 100 << 0 << "500.000 mSec      "
            << "-45.000 V ";
        QTest::newRow("X parts only") << 100 << -1 << 350 << -1 << "500.000 mSec      " << blank;
    }
    void cursorPanelShowsValuesAndDeltas() {
        QFETCH(int, x1);
        QFETCH(int, y1);
        QFETCH(int, x2);
        QFETCH(int, y2);
        QFETCH(QString, deltaX);
        QFETCH(QString, deltaY);
        ScopeRig rig;
        display::ScopeCursors& c = rig.picture().cursors;
        c.SetCursorFromPixel(0, x1, y1);
        c.SetCursorFromPixel(1, x2, y2);
        RecordingSurface s;
        // Alignment and colour get values that the panel does not use itself, so the checks at the
        // end can tell a restored setting from one left behind.
        s.SetTextAlign(framework::HAlign::Center, framework::VAlign::Top);
        s.SetTextColor({1, 2, 3});
        c.DrawCursorPanel(s, GraticuleRect);

        // The time window in the proportional font above the graticule.
        const DrawnPrimitive* start = TextAt(s, {60, 58});
        QVERIFY(start != nullptr);
        QCOMPARE(start->text, std::string("  0.000 uSec      "));
        QCOMPARE(start->font, framework::StockFont::Proportional);
        QCOMPARE(start->hAlign, framework::HAlign::Left);
        QCOMPARE(start->vAlign, framework::VAlign::Bottom);
        const DrawnPrimitive* end = TextAt(s, {560, 58});
        QVERIFY(end != nullptr);
        QCOMPARE(end->text, std::string("        1.000 Sec"));
        QCOMPARE(end->hAlign, framework::HAlign::Right);

        const int h = RecordingSurface::kAscent + RecordingSurface::kDescent + 2;
        const int x = 560 + h;
        const auto at = [&](int pair, bool value) {
            const DrawnPrimitive* p =
                TextAt(s, {x, 60 + h + pair * (2 * h + h / 2) + (value ? h : 0)});
            return p == nullptr ? std::string("<none>") : p->text;
        };
        const std::string blank(12, ' ');
        QCOMPARE(at(0, false), std::string("X-Cursor 1"));
        QCOMPARE(at(1, false), std::string("Y-Cursor 1"));
        QCOMPARE(at(2, false), std::string("X-Cursor 2"));
        QCOMPARE(at(3, false), std::string("Y-Cursor 2"));
        QCOMPARE(at(4, false), std::string("Delta X"));
        QCOMPARE(at(5, false), std::string("Delta Y"));
        // The window shows 1 s across 500 columns, so one column is 2 ms: column 100 is 200 ms and
        // column 350 is 700 ms.
        QCOMPARE(at(0, true),
                 x1 == 100 ? std::string("200.000 mSec      ") : std::string("700.000 mSec      "));
        QCOMPARE(at(2, true), x2 == -1    ? blank
                              : x2 == 350 ? std::string("700.000 mSec      ")
                                          : std::string("200.000 mSec      "));
        // One row is 0.25 V with zero in the middle at row 120, so row 0 is 120 * 0.25 = 30 V and
        // row 180 is -60 * 0.25 = -15 V.
        const auto volts = [&](int row) {
            return row == -1  ? blank
                   : row == 0 ? std::string(" 30.000 V ")
                              : std::string("-15.000 V ");
        };
        QCOMPARE(at(1, true), volts(y1));
        QCOMPARE(at(3, true), volts(y2));
        QCOMPARE(at(4, true), deltaX.toStdString());
        QCOMPARE(at(5, true), deltaY.toStdString());
        const DrawnPrimitive* label = TextAt(s, {x, 60 + h});
        QCOMPARE(label->font, framework::StockFont::Fixed); // the font the panel left
        QCOMPARE(label->color, kBlackColour);
        // What the panel found is put back.
        QCOMPARE(s.TextHAlign(), framework::HAlign::Center);
        QCOMPARE(s.TextVAlign(), framework::VAlign::Top);
        QCOMPARE(s.TextColor(), (Color{1, 2, 3}));
    }

    // A complete sweep draws the readout panel; the view's own redraw draws both panels.
    void panelsComeWithSweepCompleteAndRedraw() {
        ScopeRig rig;
        rig.core.state.liveMeasurements[0].vrms = 1.5f;
        RecordingSurface s = rig.Update(core::kHintSweepComplete);
        QVERIFY(TextAt(s, {260, 300 + 4 * 18}) != nullptr);
        QCOMPARE(TextAt(s, {260, 300 + 4 * 18})->text, std::string("  1.500 V "));
        // This is the place of the first cursor label, 560 + 18 and 60 + 18, so a null result
        // shows that the whole block was left out.
        QVERIFY(TextAt(s, {578, 78}) == nullptr); // no cursor block
        s = rig.Update(core::kHintRedraw);
        QVERIFY(TextAt(s, {578, 78}) != nullptr);
        QVERIFY(TextAt(s, {260, 300 + 4 * 18}) != nullptr);
        s = rig.Update(core::kHintNewSamples);
        QCOMPARE(s.OfKind(DrawnPrimitive::Kind::Text).size(), std::size_t{0});
    }

    // The document's arrays end before what the counters say: nothing past them is read or
    // drawn.
    void shortSampleArraysAreNeverReadPast() {
        ScopeRig rig;
        rig.live.AllocateSampleBuffers(120);
        rig.live.sweep.location = 2; // samples 100..599
        rig.Update(core::kHintRedraw);
        rig.Update(core::kHintNewSweep);
        const RecordingSurface s = rig.SweepTo(500);
        // The window starts at 2 * 50 = sample 100 and the arrays end at 120, which leaves 20
        // samples and 19 segments although the sweep reports 500.
        QCOMPARE(rig.fields().curCount, 20u);
        QCOMPARE(TraceSegments(s, kBlue).size(), std::size_t{19});
        rig.live.AllocateSampleBuffers(0);
        rig.Update(core::kHintNewSweep);
        QCOMPARE(TraceSegments(rig.SweepTo(500), kBlue).size(), std::size_t{0});
        rig.live.sweep.location = -3; // from a bad file: the window starts at sample 0
        rig.Update(core::kHintRedraw);
        QCOMPARE(rig.fields().startSample, 0);
    }

    void hintZeroRecomputesCursorsAndWaitsForData() {
        ScopeRig rig;
        display::ScopeCursors& c = rig.picture().cursors;
        c.SetCursorFromPixel(0, 100, 60);
        rig.live.sweep.sampleIntervalNs = 1000; // a setting changed
        rig.live.channels[0].vdivIndex = 4;     // 1500 mV full scale
        rig.view->OnUpdate(rig.live, core::kHintErase);
        // After a change of settings the cursor keeps its pixel and gets a new time, 100 columns *
        // 1 us. When only the window moves it is the other way round: the time stays and the pixel
        // follows.
        QCOMPARE(rig.fields().cursorTimes[0][0], 100e-6);
        // A full scale of 1.5 V to each side of row 120 makes 0.0125 V per row, so row 60 is 60 *
        // 0.0125 = 0.75 V.
        QCOMPARE(rig.fields().cursorVolts[0][0], 0.75f);
        QCOMPARE(rig.panes[0], std::string(" 100.000 uS"));
        QCOMPARE(rig.panes[1], std::string(" 750.000 mV"));
        QCOMPARE(rig.fields().redrawPending, 1);
        const RecordingSurface s = rig.Paint();
        // While the erase is pending, the samples still in the document were taken with the old
        // settings, so a repaint must not show them at the new scale.
        QCOMPARE(s.polylines, 0); // no traces until the next data update
    }

    // Qt sets the locale from the environment; the texts keep their decimal point.
    void statusTextsIgnoreTheLocale() {
        // The name is copied because a later setlocale call may overwrite the string that the
        // returned pointer refers to.
        const std::string previous = std::setlocale(LC_ALL, nullptr);
        // An installed locale with a decimal comma, or one built from the system's sources.
        QTemporaryDir built;
        bool found = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
        if (!found && built.isValid() &&
            QProcess::execute(QStringLiteral("localedef"),
                              {"-i", "de_DE", "-f", "UTF-8", built.filePath("de_DE.UTF-8")}) == 0) {
            // The C library searches this directory for locales, so the second attempt can find
            // the one just built.
            qputenv("LOCPATH", built.path().toLocal8Bit());
            found = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
        }
        if (!found) {
            QSKIP("no locale with a decimal comma can be had (Debian: locales)");
        }
        char probe[16];
        // The probe shows that the comma really is in use while the texts are made; without it the
        // test could pass under a locale with a decimal point.
        std::snprintf(probe, sizeof probe, "%.1f", 0.5);
        ScopeRig rig;
        rig.picture().cursors.SetCursorFromPixel(0, 100, 0);
        const std::string time = rig.picture().cursors.TimeStatusText(0);
        const std::string volts = rig.picture().cursors.VoltageStatusText(0);
        // The locale belongs to the whole process, so it is restored before the first comparison.
        // A failing QCOMPARE returns at once and would otherwise leave the comma in force for
        // later tests.
        std::setlocale(LC_ALL, previous.c_str());
        qunsetenv("LOCPATH");
        QCOMPARE(std::string(probe), std::string("0,5")); // the locale is in force
        QCOMPARE(time, std::string(" 200.000 mS"));
        QCOMPARE(volts, std::string("  30.000 V"));
    }
};

// Supplies main() and runs the slots. The moc output has to be included below because the Q_OBJECT
// class is defined in a source file and not in a header.
QTEST_MAIN(ScopeDrawingTest)
#include "scope_drawing_test.moc"
