// The spectrum view's own input through real Qt events: cursor 1 from clicks in and past its
// plot with the status texts, the averaging keys; and its commands: Spectrum Setup (what OK
// changes, the live record length, Cancel) and Print with its page mapping. What the
// instrument view does for both views is tested once in tests/display/instrument/.

#include "core/acquisition_cycle.h"
#include "spectrum/view/spectrum_commands.h"
#include "spectrum_rig.h"
#include "support/shown_view.h"

#include <QtTest>

using namespace spectrumtest;

namespace {

void ShowView(SpectrumRig& rig) {
    testsupport::ShowView(*rig.view, {760, 900});
}

void Click(SpectrumRig& rig, Qt::MouseButton button, int px, int py) {
    testsupport::ClickPlot(*rig.view, button, px, py);
}

} // namespace

class SpectrumInputTest : public QObject {
    Q_OBJECT

private slots:
    // From X1 = 100 and Y1 = 50 on the 512-wide, 600-high plot.
    void clicksPlaceCursorOneWithDeadBands_data() {
        QTest::addColumn<int>("px");
        QTest::addColumn<int>("py");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::newRow("last column") << 511 << 50 << 511 << 50;
        QTest::newRow("last bin") << 508 << 50 << 508 << 50;
        QTest::newRow("10 right of the edge keeps X") << 522 << 50 << 100 << 50;
        QTest::newRow("30 right of the edge keeps X") << 542 << 50 << 100 << 50;
        QTest::newRow("40 right of the edge removes X") << 552 << 50 << -1 << 50;
        QTest::newRow("column -20 keeps X") << -20 << 50 << 100 << 50;
        QTest::newRow("column -21 removes X") << -21 << 50 << -1 << 50;
        QTest::newRow("row 600") << 100 << 600 << 100 << 600;
        QTest::newRow("row 620 keeps Y") << 100 << 620 << 100 << 50;
        QTest::newRow("row 621 removes Y") << 100 << 621 << 100 << -1;
        QTest::newRow("row -21 removes Y") << 100 << -21 << 100 << -1;
    }
    void clicksPlaceCursorOneWithDeadBands() {
        QFETCH(int, px);
        QFETCH(int, py);
        QFETCH(int, x);
        QFETCH(int, y);
        SpectrumRig rig;
        ShowView(rig);
        Click(rig, Qt::LeftButton, 100, 50);
        Click(rig, Qt::LeftButton, px, py);
        const spectrum::SpectrumFields& f = rig.view->Fields();
        QCOMPARE(f.cursorPixels[0][0], x);
        QCOMPARE(f.cursorPixels[0][1], y);
        QCOMPARE(f.activeCursor, int16_t{0});
        spectrum::SpectrumCursors& c = rig.picture().cursors;
        QCOMPARE(rig.panes[0], c.FrequencyStatusText(0));
        QCOMPARE(rig.panes[1], c.LevelStatusText(0));
        QCOMPARE(rig.panes[0], x == -1 ? std::string("X - Cursor 1") : c.FrequencyStatusText(0));
        if (x == -1) {
            QCOMPARE(f.cursorFrequencies[0][0], 0.0f);
        }
        if (y == -1) {
            QCOMPARE(rig.panes[1], std::string("Y - Cursor 1"));
        }
        // A hint 4 drew the lines; columns past the last bin's read above nyquist and have
        // no line.
        QCOMPARE(f.lastCursorLines[0], int16_t(x >= 0 && x <= 508 ? x : -1));
        QCOMPARE(f.lastCursorLines[2], int16_t(y));
    }

    // B, F and P set the averaging mode and restart its count, and the redraw that follows
    // adds no frame.
    void averagingKeys() {
        SpectrumRig rig;
        ShowView(rig);
        rig.FillSine(0, 256, 10, 100);
        struct Key {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            int mode;
        };
        const Key keys[] = {{Qt::Key_B, Qt::NoModifier, 1},  {Qt::Key_P, Qt::ShiftModifier, -1},
                            {Qt::Key_F, Qt::NoModifier, 0},  {Qt::Key_B, Qt::ShiftModifier, 1},
                            {Qt::Key_P, Qt::NoModifier, -1}, {Qt::Key_F, Qt::ShiftModifier, 0}};
        for (const Key& k : keys) {
            rig.view->OnUpdate(rig.live, core::kHintSweepComplete);
            rig.view->OnUpdate(rig.live, core::kHintSweepComplete);
            QVERIFY(rig.analyzer().averageCount >= 1);
            QTest::keyClick(rig.view.get(), k.key, k.modifiers);
            QCOMPARE(rig.analyzer().averageMode, k.mode);
            QCOMPARE(rig.analyzer().averageCount, 0);
        }
        rig.analyzer().averageMode = 1;
        rig.analyzer().averageCount = 3;
        QTest::keyClick(rig.view.get(), Qt::Key_B, Qt::ControlModifier); // a command, not a key
        QCOMPARE(rig.analyzer().averageCount, 3);
    }

    // What the dialog opens with, from the view and the analyzer.
    void setupPresetsTheDialog() {
        SpectrumRig rig;
        rig.Setup([](spectrum::SpectrumSetupValues& v) {
            v.sizeChoice = 3;
            v.windowChoice = 2;
            v.rangeChoice = 7;
            v.logChecked = 1;
            v.dbChecked = 0;
            v.averageChoice = 2;
        });
        QVERIFY(rig.view->HandleCommand(spectrum::cmd::kSpectrumSetup)); // Cancel: no script
        QCOMPARE(rig.setupCalls.size(), std::size_t{2});
        const spectrum::SpectrumSetupValues& first = rig.setupCalls[0];
        QCOMPARE(first.dbChecked, 1);
        QCOMPARE(first.logChecked, 0);
        QCOMPARE(first.phaseChecked, 0);
        QCOMPARE(first.averageChoice, 0);
        QCOMPARE(first.sizeChoice, 0);
        QCOMPARE(first.windowChoice, 5);
        QCOMPARE(first.rangeChoice, int16_t{0});
        const spectrum::SpectrumSetupValues& second = rig.setupCalls[1];
        QCOMPARE(second.dbChecked, 0);
        QCOMPARE(second.logChecked, 1);
        QCOMPARE(second.averageChoice, 2);
        QCOMPARE(second.sizeChoice, 3);
        QCOMPARE(second.windowChoice, 2);
        QCOMPARE(second.rangeChoice, int16_t{7});
        const spectrum::SpectrumSettings& s = rig.computation().settings();
        QCOMPARE(s.fftLog2, int16_t{11});
        QCOMPARE(s.binCount, 1024);
        QCOMPARE(rig.analyzer().size, 2048);
        QCOMPARE(rig.analyzer().windowType, 2);
        QCOMPARE(rig.analyzer().averageMode, -1);
    }

    // On OK with a changed setting the live document's record length holds a frame of the
    // transform size, through the setting operation that tells the digitiser.
    void setupSetsTheLiveRecordLength_data() {
        QTest::addColumn<int>("sizeChoice");
        QTest::addColumn<int>("recordLength");
        QTest::newRow("256") << 0 << 500;
        QTest::newRow("512") << 1 << 550;
        QTest::newRow("1024") << 2 << 1050;
        QTest::newRow("2048") << 3 << 2050;
        QTest::newRow("4096") << 4 << 4100;
        QTest::newRow("8192") << 5 << 8200;
    }
    void setupSetsTheLiveRecordLength() {
        QFETCH(int, sizeChoice);
        QFETCH(int, recordLength);
        SpectrumRig rig;
        rig.live.sweep.recordLength = 3000;
        rig.core.driver.calls.clear();
        rig.core.state.restartPending = 0;
        rig.Setup([&](spectrum::SpectrumSetupValues& v) {
            v.sizeChoice = sizeChoice;
            v.rangeChoice = 1; // a change also for 256 points
        });
        QCOMPARE(rig.live.sweep.recordLength, recordLength);
        QCOMPARE(rig.core.driver.CallsStartingWith({"set_count"}),
                 std::vector<std::string>{"set_count(" + std::to_string(recordLength) + ")"});
        QCOMPARE(rig.core.state.restartPending, int16_t{1});
        QCOMPARE(rig.core.state.eraseRequested, 1);
        QCOMPARE(rig.computation().settings().fftLog2, int16_t(8 + sizeChoice));
        QCOMPARE(rig.view->TotalSize().width, std::max(512, 128 << sizeChoice) + 200);
    }

    // OK without a change rebuilds nothing: cursors and averaging go on, only a repaint is
    // asked for. A new averaging choice alone restarts averaging and keeps the cursors.
    void setupWithoutChangesOrOnlyAveraging() {
        SpectrumRig rig;
        rig.FillSine(0, 256, 10, 100);
        rig.computation().restartAveraging(1);
        rig.Sweep();
        rig.Sweep();
        rig.picture().cursors.PlaceSpectrumCursor(0, 100, 100);
        rig.core.driver.calls.clear();
        rig.Setup([](spectrum::SpectrumSetupValues&) {});
        QCOMPARE(rig.core.state.eraseRequested, 1);
        QCOMPARE(rig.fields().cursorPixels[0][0], 100);
        QCOMPARE(rig.analyzer().averageMode, 1);
        QCOMPARE(rig.analyzer().averageCount, 2);
        QVERIFY(rig.core.driver.calls.empty());

        rig.Setup([](spectrum::SpectrumSetupValues& v) { v.averageChoice = 2; });
        QCOMPARE(rig.fields().cursorPixels[0][0], 100);
        QCOMPARE(rig.analyzer().averageMode, -1);
        QCOMPARE(rig.analyzer().averageCount, 0);
        QVERIFY(rig.core.driver.calls.empty());
    }

    // A rebuild clears the cursors and restarts averaging from a fresh count in the mode the
    // dialog showed at OK: the one in force when it was left alone, or a new choice.
    void setupRebuilds() {
        SpectrumRig rig;
        rig.FillSine(0, 256, 10, 100);
        rig.Sweep();
        rig.picture().cursors.PlaceSpectrumCursor(1, 100, 100);
        rig.computation().restartAveraging(1);
        rig.Sweep();
        const float correction = rig.computation().displayCorrection();
        rig.Setup([](spectrum::SpectrumSetupValues& v) { v.dbChecked = 0; });
        QCOMPARE(rig.fields().cursorPixels[0][2], -1);
        QCOMPARE(rig.analyzer().averageMode, 1);
        QCOMPARE(rig.analyzer().averageCount, 0);
        QCOMPARE(rig.computation().settings().dbScale, 0);
        QVERIFY(std::fabs(10 * std::log10(rig.computation().displayCorrection()) - correction) <
                1e-4);

        rig.Setup([](spectrum::SpectrumSetupValues& v) {
            v.windowChoice = 1;
            v.averageChoice = 1;
        });
        QCOMPARE(rig.analyzer().windowType, 1);
        QCOMPARE(rig.analyzer().averageMode, 1);
        QCOMPARE(rig.analyzer().averageCount, 0);
    }

    // Average with the logarithmic axis, then only the axis unticked: averaging stays on, and
    // the dialog opens with it the next time. So for peak hold and a new size, and through the
    // dialog's own OK as well as a runner that leaves the mode's value alone.
    void setupKeepsTheAveragingShownAtOk_data() {
        QTest::addColumn<int>("choice");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("setsModeValue");
        QTest::newRow("average") << 1 << 1 << true;
        QTest::newRow("peak hold") << 2 << -1 << true;
        QTest::newRow("average, value left alone") << 1 << 1 << false;
        QTest::newRow("peak hold, value left alone") << 2 << -1 << false;
    }
    void setupKeepsTheAveragingShownAtOk() {
        QFETCH(int, choice);
        QFETCH(int, mode);
        QFETCH(bool, setsModeValue);
        SpectrumRig rig;
        rig.FillSine(0, 256, 10, 100);
        rig.Setup([choice](spectrum::SpectrumSetupValues& v) {
            v.logChecked = 1;
            v.averageChoice = choice;
        });
        rig.Sweep();
        rig.Sweep();
        QCOMPARE(rig.analyzer().averageMode, mode);
        QCOMPARE(rig.analyzer().averageCount, 2);
        const auto untick = [](spectrum::SpectrumSetupValues& v) { v.logChecked = 0; };
        if (setsModeValue) {
            rig.Setup(untick);
        } else {
            rig.setupScripts.push_back([untick](spectrum::SpectrumSetupValues& v) {
                untick(v);
                return true;
            });
            rig.view->HandleCommand(spectrum::cmd::kSpectrumSetup);
        }
        QCOMPARE(rig.computation().settings().logAxis, 0);
        QCOMPARE(rig.analyzer().averageMode, mode);
        QCOMPARE(rig.analyzer().averageCount, 0);
        rig.Sweep();
        QCOMPARE(rig.analyzer().averageCount, 1);
        rig.Setup([](spectrum::SpectrumSetupValues& v) { v.sizeChoice = 1; });
        QCOMPARE(rig.analyzer().averageMode, mode);
        QCOMPARE(rig.analyzer().averageCount, 0);
        QVERIFY(rig.view->HandleCommand(spectrum::cmd::kSpectrumSetup)); // Cancel
        QCOMPARE(rig.setupCalls.back().averageChoice, choice);
    }

    // Cancel changes nothing; a replayed document's record length is left alone, and its
    // view, which no erase request reaches, repaints itself.
    void setupCancelAndAReplayedDocument() {
        SpectrumRig rig;
        rig.picture().cursors.PlaceSpectrumCursor(0, 100, 100);
        rig.setupScripts.push_back([](spectrum::SpectrumSetupValues& v) {
            v.sizeChoice = 5;
            v.dbChecked = 0;
            return false;
        });
        QVERIFY(rig.view->HandleCommand(spectrum::cmd::kSpectrumSetup));
        QCOMPARE(rig.computation().settings().fftLog2, int16_t{8});
        QCOMPARE(rig.computation().settings().dbScale, 1);
        QCOMPARE(rig.fields().cursorPixels[0][0], 100);
        QCOMPARE(rig.core.state.eraseRequested, 0);
        QCOMPARE(rig.live.sweep.recordLength, 500);

        auto replay = rig.core.NewDocument();
        replay->sweep.recordLength = 1000;
        replay->sweep.sampleIntervalNs = 20000;
        for (std::size_t i = 0; i < 1024; ++i) {
            replay->sampleBuffers[0][i] = static_cast<int16_t>(
                std::lround(90 * std::sin(2 * std::numbers::pi * 8.0 * i / 1024)));
        }
        rig.core.state.activeDocument = replay.get();
        spectrum::CWspecView view(*replay, rig.services, rig.runSetupDialog);
        view.resize(760, 900);
        view.OnInitialUpdate();
        view.OnUpdate(*replay, core::kHintRedraw); // its spectrum at 256 points: bin 2
        const auto before = view.Computation().traceRows(0);
        QCOMPARE(std::min_element(before.begin(), before.end()) - before.begin(),
                 std::ptrdiff_t{2});
        rig.setupScripts.push_back([](spectrum::SpectrumSetupValues& v) {
            v.sizeChoice = 2;
            v.windowChoice = 0;
            return true;
        });
        QVERIFY(view.HandleCommand(spectrum::cmd::kSpectrumSetup));
        QCOMPARE(replay->sweep.recordLength, 1000);
        QCOMPARE(rig.live.sweep.recordLength, 500);
        // The replayed frame at the new size is on its window, its peak in bin 8.
        QCOMPARE(view.Computation().settings().fftLog2, int16_t{10});
        QCOMPARE(view.Picture().drawing.PointsOnScreen(0), std::size_t{512});
        const auto rows = view.Computation().traceRows(0);
        QCOMPARE(std::min_element(rows.begin(), rows.end()) - rows.begin(), std::ptrdiff_t{8});
    }

    // The page width less one inch across; 100 units per inch down unless the page less two
    // inches is shorter, then the page height less one inch; half-inch margins.
    void printedPageUsesThePageMapping_data() {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("down");
        QTest::newRow("8 x 10.5 in at 600 dpi: too short for 8.6 in")
            << 600 << 4800 << 6300 << 5700;
        QTest::newRow("8.5 x 11 in at 300 dpi: 8.6 in") << 300 << 2550 << 3300 << 2580;
        QTest::newRow("11 x 8.5 in at 100 dpi") << 100 << 1100 << 850 << 750;
        QTest::newRow("10.6 in exactly") << 100 << 800 << 1060 << 860;
    }
    void printedPageUsesThePageMapping() {
        QFETCH(int, dpi);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, down);
        SpectrumRig rig;
        rig.FillSine(0, 256, 10, 100);
        rig.Sweep();
        QCOMPARE(rig.picture().drawing.PointsOnScreen(0), std::size_t{128});
        rig.printing.dotsPerInch = dpi;
        rig.printing.drawable = {width, height};
        std::vector<uint16_t> seen;
        rig.printing.onPaint = [&] { seen.push_back(rig.core.state.runState); };
        QVERIFY(rig.view->HandleCommand(spectrum::cmd::kPrint));
        QCOMPARE(seen, std::vector<uint16_t>{core::RS_PRINTING});
        QCOMPARE(rig.core.state.runState, uint16_t{0});
        QCOMPARE(rig.printing.pages.size(), std::size_t{1});
        const RecordingSurface& page = rig.printing.pages[0];
        framework::Mapping expected;
        expected.windowOrigin = {0, 0};
        expected.windowExtent = {712, -860};
        expected.viewportOrigin = {dpi / 2, dpi / 2};
        expected.viewportExtent = {width - dpi, -down};
        QVERIFY(!page.drawn.empty());
        for (const DrawnPrimitive& p : page.drawn) {
            QCOMPARE(p.mapping, expected);
        }
        QCOMPARE(page.CurrentMapping(), framework::Mapping::Identity());
        QVERIFY(!TracePoints(page, kBlue).empty());
        // The screen's record of its trace is untouched by the page.
        QCOMPARE(rig.picture().drawing.PointsOnScreen(0), std::size_t{128});
    }

    void pageTooSmallIsLeftBlank() {
        SpectrumRig rig;
        rig.printing.dotsPerInch = 100;
        rig.printing.drawable = {100, 900}; // one inch wide: nothing across
        QVERIFY(rig.view->HandleCommand(spectrum::cmd::kPrint));
        QCOMPARE(rig.printing.pages.size(), std::size_t{1});
        QVERIFY(rig.printing.pages[0].drawn.empty());
        QCOMPARE(rig.core.state.runState, uint16_t{0});
    }
};

QTEST_MAIN(SpectrumInputTest)
#include "spectrum_input_test.moc"
