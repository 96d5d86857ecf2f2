// The scope view's own input through real Qt events: cursor 1 from clicks in and past its plot
// with the status texts, Sweep View's expansion under the mouse, the other channel's cursors,
// the X-Y key, and the commands Sweep View, Copy Text through the real clipboard and Print with
// its page mapping. What the instrument view does for both views is tested once in
// tests/display/instrument/.

#include "core/acquisition_cycle.h"
#include "core/run_state.h"
#include "display/scope/quivex_view.h"
#include "display/scope/scope_commands.h"
#include "framework/qt/qt_services.h"
#include "scope_rig.h"
#include "support/shown_view.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QtTest>

using namespace scopetest;

namespace {

// Shows the rig's view at its full size and makes it the active window.
void ShowView(ScopeRig& rig) {
    // The 700 x 500 picture fits in 720 x 520 without scroll bars, so the view stays unscrolled
    // and its window pixels are picture pixels.
    testsupport::ShowView(*rig.view, {720, 520});
}

// Columns and rows count from the plot's corner, not the window's, so negative values and values
// past column 499 are valid and land outside the plot.
void Click(ScopeRig& rig, Qt::MouseButton button, int px, int py) {
    testsupport::ClickPlot(*rig.view, button, px, py);
}

// Counts pure blue pixels, the colour of channel 1's trace. The mask drops the alpha byte before
// comparing, and the loops use <= because QRect's bottom() and right() are the last row and column
// inside the rectangle.
int Blues(const QImage& image, QRect area) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            n += (image.pixel(x, y) & 0xFFFFFF) == 0x0000FF ? 1 : 0;
        }
    }
    return n;
}

// Covers columns 61 to 558 and rows 61 to 298, which leaves out the frame lines at 60, 560 and
// 300.
const QRect kTraceArea(61, 61, 498, 238); // inside the frame

} // namespace

// Each test builds its own ScopeRig, so cursors, expansion and status texts never carry over from
// one to the next. A function ending in _data supplies the rows for the test of the same name,
// which reads them by column name with QFETCH; the names and types must match.
class ScopeInputTest : public QObject {
    Q_OBJECT

private slots:
    // Each row is the second of two clicks. Past an edge there is first a band in which the old
    // coordinate stays, then a zone that removes it: column 520 keeps X and 530 removes it. A
    // removed coordinate is stored as -1 and its pane returns to the label text. The readings
    // follow from 2 ms per column and 0.25 V per row around row 120: column 499 is 998 ms and row
    // 50 is 70 x 0.25 = 17.5 V.
    void clicksPlaceCursorOneWithDeadBands_data() {
        QTest::addColumn<int>("px");
        QTest::addColumn<int>("py");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<QString>("timePane");
        QTest::addColumn<QString>("voltsPane");
        // From X1 = 100 (0.2 s) and Y1 = 50 (17.5 V at 10 V/div).
        QTest::newRow("column 499") << 499 << 50 << 499 << 50 << " 998.000 mS"
                                    << "  17.500 V";
        QTest::newRow("column 510 keeps X") << 510 << 50 << 100 << 50 << " 200.000 mS"
                                            << "  17.500 V";
        QTest::newRow("column 520 keeps X") << 520 << 50 << 100 << 50 << " 200.000 mS"
                                            << "  17.500 V";
        QTest::newRow("column 530 removes X") << 530 << 50 << -1 << 50 << "X - Cursor 1"
                                              << "  17.500 V";
        QTest::newRow("column -20 keeps X") << -20 << 50 << 100 << 50 << " 200.000 mS"
                                            << "  17.500 V";
        QTest::newRow("column -21 removes X") << -21 << 50 << -1 << 50 << "X - Cursor 1"
                                              << "  17.500 V";
        QTest::newRow("row 250 keeps Y") << 100 << 250 << 100 << 50 << " 200.000 mS"
                                         << "  17.500 V";
        QTest::newRow("row 261 removes Y") << 100 << 261 << 100 << -1 << " 200.000 mS"
                                           << "Y - Cursor 1";
        QTest::newRow("row 0") << 100 << 0 << 100 << 0 << " 200.000 mS"
                               << "  30.000 V";
        QTest::newRow("row 120 is 0 V") << 100 << 120 << 100 << 120 << " 200.000 mS"
                                        << "   0.000 mV";
    }
    void clicksPlaceCursorOneWithDeadBands() {
        QFETCH(int, px);
        QFETCH(int, py);
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(QString, timePane);
        QFETCH(QString, voltsPane);
        ScopeRig rig;
        ShowView(rig);
        // This click gives the cursor a known position; without it, a coordinate that is kept
        // could not be told from one that was never set.
        Click(rig, Qt::LeftButton, 100, 50);
        Click(rig, Qt::LeftButton, px, py);
        QCOMPARE(rig.view->Fields().cursorPixels[0][0], x);
        QCOMPARE(rig.view->Fields().cursorPixels[0][1], y);
        QCOMPARE(QString::fromStdString(rig.panes[0]), timePane);
        QCOMPARE(QString::fromStdString(rig.panes[1]), voltsPane);
        // Cursor 1, index 0, stays the active one even when the click removed one of its
        // coordinates.
        QCOMPARE(rig.view->Fields().activeCursor, int16_t{0});
    }

    // At expansion 10 a column is a tenth of a sample: column 250 is offset 25 exactly.
    void expansionTenColumn250MeasuresOffset25() {
        ScopeRig rig;
        rig.live.sweep.sampleIntervalNs = 1000;
        rig.live.sweep.delaySeconds = 0.001f;
        ShowView(rig);
        // The answer is queued before the command runs, because the scripted dialog takes it from
        // this list during HandleCommand.
        rig.dialogAnswers.push_back(10);
        QVERIFY(rig.view->HandleCommand(display::cmd::kSweepView));
        QCOMPARE(rig.view->Fields().expansion, 10);
        Click(rig, Qt::LeftButton, 250, 100);
        // 25 samples of 1000 ns are 25 us, and with the 1 ms delay that makes 1.025 ms. The
        // comparison is exact, so the float delay is widened here as well: 0.001f and the double
        // 0.001 are different numbers.
        const double expected = 25 * 1000 / 1e9 + static_cast<double>(0.001f);
        QVERIFY(rig.view->Fields().cursorTimes[0][0] == expected);
        QCOMPARE(rig.panes[0], std::string("   1.025 mS"));
        QCOMPARE(rig.view->Fields().lastCursorLines[0], int16_t{250});
        // Column 255 is sample offset 25.5; the time keeps the half sample instead of snapping to
        // a neighbour.
        Click(rig, Qt::LeftButton, 255, 100); // a column between two samples
        QVERIFY(rig.view->Fields().cursorTimes[0][0] ==
                25.5 * 1000 / 1e9 + static_cast<double>(0.001f));
    }

    void otherChannelShowsItsOwnCursors() {
        ScopeRig rig;
        ShowView(rig);
        Click(rig, Qt::LeftButton, 100, 50);
        // Channel 2 has no cursors yet, so after the switch all four panes fall back to their
        // labels.
        rig.core.state.selectedChannel = 1;
        rig.view->OnChannelSelected(); // what the frame tells the focused view
        QCOMPARE(rig.panes[0], std::string("X - Cursor 1"));
        QCOMPARE(rig.panes[1], std::string("Y - Cursor 1"));
        QCOMPARE(rig.panes[2], std::string("X - Cursor 2"));
        QCOMPARE(rig.panes[3], std::string("Y - Cursor 2"));
        QCOMPARE(rig.view->Fields().lastCursorLines[0], int16_t{-1}); // channel 1's lines erased
        rig.live.channels[1].vdivIndex = 4;                           // 1500 mV
        // Row 0 is the top of the scale, three divisions above zero: 3 x 500 mV = 1.5 V. The same
        // row reads 30 V at 10 V/div, so the pane must use the selected channel's own setting.
        Click(rig, Qt::LeftButton, 200, 0);
        QCOMPARE(rig.view->Fields().cursorPixels[1][0], 200);
        QCOMPARE(rig.view->Fields().cursorPixels[0][0], 100);
        QCOMPARE(rig.panes[1], std::string("   1.500 V"));
        // Channel 1's cursors were kept while channel 2 was selected, so switching back brings its
        // texts back without another click.
        rig.core.state.selectedChannel = 0;
        rig.view->OnChannelSelected(); // what the frame tells the focused view
        QCOMPARE(rig.panes[0], std::string(" 200.000 mS"));
        QCOMPARE(rig.panes[1], std::string("  17.500 V"));
    }

    // The entry column is the list position the dialog is asked to preselect: 0 for X1, 1 for X2,
    // 4 for X20. An expansion such as 3 has no position, so the dialog gets an empty optional.
    void sweepViewDialogPresetsAndApplies_data() {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("answer"); // -1: Cancel
        QTest::addColumn<int>("entry");  // -1: the dialog's own default
        QTest::addColumn<int>("after");
        QTest::newRow("X20 shown, X5 picked") << 20 << 5 << 4 << 5;
        QTest::newRow("OK without touching the list") << 20 << 20 << 4 << 20;
        QTest::newRow("X100 picked, then Cancel") << 20 << -1 << 4 << 20;
        QTest::newRow("X1") << 1 << 100 << 0 << 100;
        QTest::newRow("an expansion not in the list") << 3 << 10 << -1 << 10;
        QTest::newRow("a factor that cannot be drawn is refused") << 2 << 0 << 1 << 2;
    }
    void sweepViewDialogPresetsAndApplies() {
        QFETCH(int, before);
        QFETCH(int, answer);
        QFETCH(int, entry);
        QFETCH(int, after);
        ScopeRig rig;
        rig.fields().expansion = before;
        // No update follows this change, so the start sample of 100 checked below, two divisions
        // of 50 samples, comes from the redraw that the command itself makes, after Cancel too.
        rig.live.sweep.location = 2;
        rig.dialogAnswers.push_back(answer == -1 ? std::nullopt : std::optional<int>(answer));
        QVERIFY(rig.view->HandleCommand(display::cmd::kSweepView));
        QCOMPARE(rig.dialogCalls.size(), std::size_t{1});
        QCOMPARE(rig.dialogCalls[0].first, entry == -1 ? std::nullopt : std::optional<int>(entry));
        QCOMPARE(rig.dialogCalls[0].second, before);
        QCOMPARE(rig.view->Fields().expansion, after);
        QCOMPARE(rig.view->Fields().startSample, 100); // redrawn with hint 4 in every case
        QCOMPARE(rig.view->Fields().drawnExpansion, after);
    }

    // Traces on the window image; Y erases them and shows the square grid.
    void yKeyErasesTheTracesAndShowsTheSquareGrid() {
        ScopeRig rig;
        ShowView(rig);
        rig.FillRamps();
        // The order follows a real acquisition: the new sweep is announced first, then the sample
        // count grows, then the new samples are drawn.
        rig.view->OnUpdate(rig.live, core::kHintNewSweep);
        rig.live.samplesRead = {500, 500};
        rig.view->OnUpdate(rig.live, core::kHintNewSamples);
        // Proves that the traces were on screen, without which the count of zero after the key
        // press would mean nothing.
        QVERIFY(Blues(rig.view->WindowImage(), kTraceArea) > 100);
        QTest::keyClick(rig.view.get(), Qt::Key_Y);
        QCOMPARE(rig.view->Fields().xyMode, int16_t{1});
        QCOMPARE(rig.view->Fields().redrawPending, 1);
        QCOMPARE(Blues(rig.view->WindowImage(), kTraceArea), 0);
        QTest::keyClick(rig.view.get(), Qt::Key_Y, Qt::ShiftModifier);
        QCOMPARE(rig.view->Fields().xyMode, int16_t{0});
    }

    void copyTextPutsTheSweepOnTheRealClipboard() {
        ScopeRig rig;
        framework::QtClipboardText clipboard;
        // The service is replaced before Rebuild so that the rebuilt view works with the real
        // clipboard.
        rig.services.clipboard = &clipboard;
        rig.Rebuild();
        core::CQuivexDoc& doc = rig.live;
        doc.sweep.recordLength = 3;
        doc.sweep.sampleIntervalNs = 1000;
        doc.channels[0].vdivIndex = 4; // 1500 mV: 3/256 V per count
        doc.channels[0].offsetVolts = 0.5f;
        doc.channels[1].probeIndex = 1; // X10
        // Channel 1: 64 counts x 3/256 V + 0.5 V offset = 1.25 V, and -128 counts give -1.5 + 0.5
        // = -1 V. Channel 2: 128 counts x 0.234375 x 10 for the probe = 300 V; the trailing 31 in
        // the expected text is single-precision rounding.
        const int16_t ch1[] = {0, 64, -128};
        const int16_t ch2[] = {128, -64, 1};
        for (std::size_t i = 0; i < 3; ++i) {
            doc.sampleBuffers[0][i] = ch1[i];
            doc.sampleBuffers[1][i] = ch2[i];
        }
        // Known text is put there first, so a copy that wrote nothing would fail the comparison.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        QVERIFY(rig.view->HandleCommand(display::cmd::kCopyText));
        // Channel 2's scale is 30000 x (1 / 500 / 256) in single precision: 0.2343750149.
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral("  0.000000,   0.500000, 300.000031\r\n"
                                "  0.000001,   1.250000, -150.000015\r\n"
                                "  0.000002,  -1.000000,   2.343750\r\n"));
        QVERIFY(rig.messages.shown.empty());

        // A clipboard that will not open still counts as a handled command: HandleCommand returns
        // true and the failure reaches the user as a single message.
        framework::RecordingClipboard refusing;
        refusing.opens = false;
        rig.services.clipboard = &refusing;
        rig.Rebuild();
        QVERIFY(rig.view->HandleCommand(display::cmd::kCopyText));
        QCOMPARE(rig.messages.shown, std::vector<std::string>{"Cannot open the Clipboard"});
    }

    // Acquisition stops while the page is drawn; the page maps 1/100 inch per unit and
    // centres a 600 x 900 area on the drawable rectangle.
    void printedPageUsesThePrinterMapping_data() {
        // An origin is minus half of what the page has beyond 600 x 900 hundredths. 4800 dots at
        // 600 dpi are 800 hundredths, giving -(800 - 600) / 2 = -100, and 6300 dots are 1050,
        // giving -75. In the odd row, 1 / 2 and -1 / 2 both become 0.
        QTest::addColumn<int>("dpi");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("originX");
        QTest::addColumn<int>("originY");
        QTest::newRow("8 x 10.5 in at 600 dpi") << 600 << 4800 << 6300 << -100 << -75;
        QTest::newRow("8 x 10.5 in at 1200 dpi") << 1200 << 9600 << 12600 << -100 << -75;
        QTest::newRow("8.5 x 11 in at 300 dpi") << 300 << 2550 << 3300 << -125 << -100;
        QTest::newRow("odd size: halves truncate toward zero") << 100 << 601 << 899 << 0 << 0;
    }
    void printedPageUsesThePrinterMapping() {
        QFETCH(int, dpi);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, originX);
        QFETCH(int, originY);
        ScopeRig rig;
        rig.printing.dotsPerInch = dpi;
        rig.printing.drawable = {width, height};
        std::vector<uint16_t> seen;
        // Samples the run state while the page is being painted, since it is back to 0 by the time
        // HandleCommand returns.
        rig.printing.onPaint = [&] { seen.push_back(rig.core.state.runState); };
        QVERIFY(rig.view->HandleCommand(display::cmd::kPrint));
        QCOMPARE(seen, std::vector<uint16_t>{core::RS_PRINTING});
        QCOMPARE(rig.core.state.runState, uint16_t{0});
        QCOMPARE(rig.printing.pages.size(), std::size_t{1});
        const RecordingSurface& page = rig.printing.pages[0];
        framework::Mapping expected;
        expected.windowOrigin = {originX, originY};
        // Both vertical extents are negative, so the signs cancel and rows still grow downward. At
        // 600 dpi the ratio is 4200 / 700 = 6 dots per unit.
        expected.windowExtent = {700, -500};
        expected.viewportOrigin = {0, 0};
        expected.viewportExtent = {700 * dpi / 100, -500 * dpi / 100};
        // An empty page would pass the loop below without checking anything.
        QVERIFY(!page.drawn.empty());
        for (const DrawnPrimitive& p : page.drawn) {
            QCOMPARE(p.mapping, expected);
        }
        QCOMPARE(page.CurrentMapping(), framework::Mapping::Identity()); // put back
        // The picture's top-left corner lands (W - 600) / 2 and (H - 900) / 2 hundredths in.
        const framework::Point corner = expected.ToDevice({0, 0});
        // At 600 dpi, origin (-100, -75) puts the corner at dot (600, 450), which is 1 inch across
        // and 0.75 inch down.
        QCOMPARE(corner, (framework::Point{-originX * dpi / 100, -originY * dpi / 100}));
    }
};

// Supplies main() with an application object, which the widget, key and clipboard tests need. The
// moc output is included after it because the Q_OBJECT class is defined in this source file, not
// in a header.
QTEST_MAIN(ScopeInputTest)
#include "scope_input_test.moc"
