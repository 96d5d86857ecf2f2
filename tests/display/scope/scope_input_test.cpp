// The scope view through real Qt events: cursors from mouse clicks and arrow keys with their
// status texts, the run-state and X-Y keys, focus and closing, and the commands (Sweep View,
// Copy Text through the real clipboard, Print and Print Preview).

#include "core/acquisition_cycle.h"
#include "core/run_state.h"
#include "display/scope/quivex_view.h"
#include "display/scope/scope_commands.h"
#include "framework/qt/qt_services.h"
#include "scope_rig.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QtTest>

using namespace scopetest;

Q_DECLARE_METATYPE(Qt::Key)

namespace {

// Shows the rig's view at its full size and makes it the active window.
void ShowView(ScopeRig& rig, QSize size = {720, 520}) {
    rig.view->resize(size);
    rig.view->show();
    rig.view->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(rig.view.get()));
}

void Click(ScopeRig& rig, Qt::MouseButton button, int px, int py) {
    QTest::mouseClick(&rig.view->CanvasWidget(), button, {}, QPoint(60 + px, 60 + py));
}

int Blues(const QImage& image, QRect area) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            n += (image.pixel(x, y) & 0xFFFFFF) == 0x0000FF ? 1 : 0;
        }
    }
    return n;
}

const QRect kTraceArea(61, 61, 498, 238); // inside the frame

} // namespace

class ScopeInputTest : public QObject {
    Q_OBJECT

private slots:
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
        Click(rig, Qt::LeftButton, 100, 50);
        Click(rig, Qt::LeftButton, px, py);
        QCOMPARE(rig.view->Fields().cursorPixels[0][0], x);
        QCOMPARE(rig.view->Fields().cursorPixels[0][1], y);
        QCOMPARE(QString::fromStdString(rig.panes[0]), timePane);
        QCOMPARE(QString::fromStdString(rig.panes[1]), voltsPane);
        QCOMPARE(rig.view->Fields().activeCursor, int16_t{0});
    }

    void clickAccountsForTheScrollPosition() {
        ScopeRig rig;
        ShowView(rig, {400, 300});
        rig.view->ScrollTo({50, 20});
        QCOMPARE(rig.view->ScrollPosition(), (framework::Point{50, 20}));
        QTest::mouseClick(&rig.view->CanvasWidget(), Qt::LeftButton, {},
                          QPoint(60 + 100 - 50, 60 + 50 - 20));
        QCOMPARE(rig.view->Fields().cursorPixels[0][0], 100);
        QCOMPARE(rig.view->Fields().cursorPixels[0][1], 50);
    }

    void rightButtonPlacesCursorTwoAndMakesItActive() {
        ScopeRig rig;
        ShowView(rig);
        Click(rig, Qt::RightButton, 300, 200);
        const display::ScopeFields& f = rig.view->Fields();
        QCOMPARE(f.cursorPixels[0][2], 300);
        QCOMPARE(f.cursorPixels[0][3], 200);
        QCOMPARE(f.cursorPixels[0][0], -1);
        QCOMPARE(f.activeCursor, int16_t{1});
        QCOMPARE(rig.panes[2], std::string(" 600.000 mS"));
        QCOMPARE(rig.panes[3], std::string(" -20.000 V"));
        QTest::keyClick(rig.view.get(), Qt::Key_Left);
        QCOMPARE(f.cursorPixels[0][2], 299);
        QCOMPARE(rig.panes[2], std::string(" 598.000 mS"));
        QCOMPARE(f.lastCursorLines[1], int16_t{299}); // redrawn at once
    }

    void arrowKeysMoveTheActiveCursor_data() {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<int>("newX");
        QTest::addColumn<int>("newY");
        QTest::newRow("left") << 100 << 50 << Qt::Key_Left << 99 << 50;
        QTest::newRow("left at column 0") << 0 << 50 << Qt::Key_Left << 0 << 50;
        QTest::newRow("left leaves an unset X") << -1 << 50 << Qt::Key_Left << -1 << 50;
        QTest::newRow("right places an unset X at 0") << -1 << 50 << Qt::Key_Right << 0 << 50;
        QTest::newRow("right at column 499") << 499 << 50 << Qt::Key_Right << 499 << 50;
        QTest::newRow("up") << 100 << 10 << Qt::Key_Up << 100 << 9;
        QTest::newRow("up at row 0") << 100 << 0 << Qt::Key_Up << 100 << 0;
        QTest::newRow("up leaves an unset Y") << 100 << -1 << Qt::Key_Up << 100 << -1;
        QTest::newRow("down places an unset Y at 0") << 100 << -1 << Qt::Key_Down << 100 << 0;
        QTest::newRow("down at row 240") << 100 << 240 << Qt::Key_Down << 100 << 240;
        QTest::newRow("down") << 100 << 239 << Qt::Key_Down << 100 << 240;
    }
    void arrowKeysMoveTheActiveCursor() {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(Qt::Key, key);
        QFETCH(int, newX);
        QFETCH(int, newY);
        ScopeRig rig;
        ShowView(rig);
        display::ScopeCursors& c = rig.picture().cursors;
        c.SetCursorFromPixel(0, 100, 50);
        c.SetCursorFromPixel(0, x == -1 ? 600 : x, y == -1 ? 600 : y); // 600 removes a part
        const int writes = rig.paneWrites;
        QTest::keyClick(rig.view.get(), key);
        const display::ScopeFields& f = rig.view->Fields();
        QCOMPARE(f.cursorPixels[0][0], newX);
        QCOMPARE(f.cursorPixels[0][1], newY);
        const bool moved = newX != x || newY != y;
        QCOMPARE(rig.paneWrites - writes, moved ? 2 : 0);
        if (moved) {
            QCOMPARE(QString::fromStdString(rig.panes[0]),
                     QString::fromStdString(c.TimeStatusText(0)));
            QCOMPARE(f.lastCursorLines[2], int16_t(newY)); // hint 4 drew the lines
        }
    }

    // At expansion 10 a column is a tenth of a sample: column 250 is offset 25 exactly.
    void expansionTenColumn250MeasuresOffset25() {
        ScopeRig rig;
        rig.live.sweep.sampleIntervalNs = 1000;
        rig.live.sweep.delaySeconds = 0.001f;
        ShowView(rig);
        rig.dialogAnswers.push_back(10);
        QVERIFY(rig.view->HandleCommand(display::cmd::kSweepView));
        QCOMPARE(rig.view->Fields().expansion, 10);
        Click(rig, Qt::LeftButton, 250, 100);
        const double expected = 25 * 1000 / 1e9 + static_cast<double>(0.001f);
        QVERIFY(rig.view->Fields().cursorTimes[0][0] == expected);
        QCOMPARE(rig.panes[0], std::string("   1.025 mS"));
        QCOMPARE(rig.view->Fields().lastCursorLines[0], int16_t{250});
        Click(rig, Qt::LeftButton, 255, 100); // a column between two samples
        QVERIFY(rig.view->Fields().cursorTimes[0][0] ==
                25.5 * 1000 / 1e9 + static_cast<double>(0.001f));
    }

    void otherChannelShowsItsOwnCursors() {
        ScopeRig rig;
        ShowView(rig);
        Click(rig, Qt::LeftButton, 100, 50);
        rig.core.state.selectedChannel = 1;
        rig.view->OnChannelSelected(); // what the frame tells the focused view
        QCOMPARE(rig.panes[0], std::string("X - Cursor 1"));
        QCOMPARE(rig.panes[1], std::string("Y - Cursor 1"));
        QCOMPARE(rig.panes[2], std::string("X - Cursor 2"));
        QCOMPARE(rig.panes[3], std::string("Y - Cursor 2"));
        QCOMPARE(rig.view->Fields().lastCursorLines[0], int16_t{-1}); // channel 1's lines erased
        rig.live.channels[1].vdivIndex = 4;                           // 1500 mV
        Click(rig, Qt::LeftButton, 200, 0);
        QCOMPARE(rig.view->Fields().cursorPixels[1][0], 200);
        QCOMPARE(rig.view->Fields().cursorPixels[0][0], 100);
        QCOMPARE(rig.panes[1], std::string("   1.500 V"));
        rig.core.state.selectedChannel = 0;
        rig.view->OnChannelSelected(); // what the frame tells the focused view
        QCOMPARE(rig.panes[0], std::string(" 200.000 mS"));
        QCOMPARE(rig.panes[1], std::string("  17.500 V"));
    }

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

    void blankSAndYKeys() {
        ScopeRig rig;
        ShowView(rig);
        core::ProgramState& state = rig.core.state;
        QTest::keyClick(rig.view.get(), Qt::Key_Space);
        QCOMPARE(state.runState, core::RS_PAUSE);
        QCOMPARE(state.statusText, std::string("PauseSWP "));
        QTest::keyClick(rig.view.get(), Qt::Key_Space);
        QCOMPARE(state.runState, uint16_t{0});
        QCOMPARE(state.statusText, std::string("Sweep    "));
        state.runState = core::RS_PRINTING | core::RS_STOPPED;
        QTest::keyClick(rig.view.get(), Qt::Key_Space);
        QCOMPARE(state.runState, uint16_t{0});

        rig.live.sweep.holdTime = 5;
        state.runState = core::RS_STOPPED;
        QTest::keyClick(rig.view.get(), Qt::Key_S, Qt::ShiftModifier);
        QCOMPARE(state.runState, core::RS_SINGLE);
        QCOMPARE(state.holdCount, 5u);
        state.runState = core::RS_STOPPED;
        QTest::keyClick(rig.view.get(), Qt::Key_S);
        QCOMPARE(state.runState, core::RS_SINGLE);
        state.runState = 0;
        QTest::keyClick(rig.view.get(), Qt::Key_S, Qt::ControlModifier); // a command, not a key
        QCOMPARE(state.runState, uint16_t{0});

        // Traces on the window image; Y erases them and shows the square grid.
        rig.FillRamps();
        rig.view->OnUpdate(rig.live, core::kHintNewSweep);
        rig.live.samplesRead = {500, 500};
        rig.view->OnUpdate(rig.live, core::kHintNewSamples);
        QVERIFY(Blues(rig.view->WindowImage(), kTraceArea) > 100);
        QTest::keyClick(rig.view.get(), Qt::Key_Y);
        QCOMPARE(rig.view->Fields().xyMode, int16_t{1});
        QCOMPARE(rig.view->Fields().redrawPending, 1);
        QCOMPARE(Blues(rig.view->WindowImage(), kTraceArea), 0);
        QTest::keyClick(rig.view.get(), Qt::Key_Y, Qt::ShiftModifier);
        QCOMPARE(rig.view->Fields().xyMode, int16_t{0});
    }

    // The frame's slot makes the focused view's document the active one; closing the focused
    // view leaves no active document, closing another one leaves it alone.
    void focusMakesTheDocumentActiveAndCloseClearsIt() {
        ScopeRig rig;
        auto logDocument = rig.core.NewDocument(); // not live: there is one already
        logDocument->sweep.location = 1;
        core::ProgramState& state = rig.core.state;
        state.activeDocument = nullptr;

        QWidget window; // owns the views; goes before the documents
        auto* layout = new QHBoxLayout(&window);
        auto* liveView = new display::CQuivexView(rig.live, rig.services, rig.runSweepViewDialog);
        auto* logView =
            new display::CQuivexView(*logDocument, rig.services, rig.runSweepViewDialog);
        auto* otherView = new display::CQuivexView(*rig.core.NewDocument().release(), rig.services,
                                                   rig.runSweepViewDialog);
        std::unique_ptr<core::CQuivexDoc> otherDocument(&otherView->Document());
        for (display::CQuivexView* v : {liveView, logView, otherView}) {
            layout->addWidget(v);
            // What the frame's slot does.
            connect(v, &framework::ViewWidget::focusGained, &window,
                    [&state](framework::ViewWidget* w) {
                        state.activeDocument = dynamic_cast<core::CQuivexDoc*>(&w->document());
                    });
        }
        window.resize(1500, 520);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));

        rig.paneWrites = 0;
        logView->setFocus();
        QTRY_VERIFY(logView->hasFocus());
        QCOMPARE(state.activeDocument, logDocument.get());
        QCOMPARE(rig.paneWrites, 4);                 // both cursors' texts
        QCOMPARE(logView->Fields().startSample, 50); // and a redraw with hint 4

        liveView->setFocus();
        QTRY_VERIFY(liveView->hasFocus());
        QCOMPARE(state.activeDocument, &rig.live);
        QCOMPARE(logView->Fields().focusLost, int16_t{1});

        // A click in a view that lost the focus clears the flag; the view has the focus.
        QTest::mouseClick(&logView->CanvasWidget(), Qt::LeftButton, {}, QPoint(100, 100));
        QTRY_VERIFY(logView->hasFocus());
        QCOMPARE(logView->Fields().focusLost, int16_t{0});
        QCOMPARE(state.activeDocument, logDocument.get());

        delete otherView; // not focused: the active document stays
        QCOMPARE(state.activeDocument, logDocument.get());
        liveView->setFocus();
        QTRY_VERIFY(liveView->hasFocus());
        delete liveView; // the focused view's window closes
        QVERIFY(state.activeDocument == nullptr);
        logView->setFocus();
        QTRY_VERIFY(logView->hasFocus());
        QCOMPARE(state.activeDocument, logDocument.get());
        delete logView;
        QVERIFY(state.activeDocument == nullptr);
    }

    void anotherFocusedViewOfTheDocumentKeepsItActive() {
        ScopeRig rig;
        QWidget window;
        auto* layout = new QHBoxLayout(&window);
        auto* first = new display::CQuivexView(rig.live, rig.services, rig.runSweepViewDialog);
        auto* second = new display::CQuivexView(rig.live, rig.services, rig.runSweepViewDialog);
        layout->addWidget(first);
        layout->addWidget(second);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        second->setFocus();
        QTRY_VERIFY(second->hasFocus());
        rig.core.state.activeDocument = &rig.live;
        delete first;
        QCOMPARE(rig.core.state.activeDocument, &rig.live);
        delete second;
        QVERIFY(rig.core.state.activeDocument == nullptr);
    }

    void copyTextPutsTheSweepOnTheRealClipboard() {
        ScopeRig rig;
        framework::QtClipboardText clipboard;
        rig.services.clipboard = &clipboard;
        rig.Rebuild();
        core::CQuivexDoc& doc = rig.live;
        doc.sweep.recordLength = 3;
        doc.sweep.sampleIntervalNs = 1000;
        doc.channels[0].vdivIndex = 4; // 1500 mV: 3/256 V per count
        doc.channels[0].offsetVolts = 0.5f;
        doc.channels[1].probeIndex = 1; // X10
        const int16_t ch1[] = {0, 64, -128};
        const int16_t ch2[] = {128, -64, 1};
        for (std::size_t i = 0; i < 3; ++i) {
            doc.sampleBuffers[0][i] = ch1[i];
            doc.sampleBuffers[1][i] = ch2[i];
        }
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        QVERIFY(rig.view->HandleCommand(display::cmd::kCopyText));
        // Channel 2's scale is 30000 x (1 / 500 / 256) in single precision: 0.2343750149.
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral("  0.000000,   0.500000, 300.000031\r\n"
                                "  0.000001,   1.250000, -150.000015\r\n"
                                "  0.000002,  -1.000000,   2.343750\r\n"));
        QVERIFY(rig.messages.shown.empty());

        framework::RecordingClipboard refusing;
        refusing.opens = false;
        rig.services.clipboard = &refusing;
        rig.Rebuild();
        QVERIFY(rig.view->HandleCommand(display::cmd::kCopyText));
        QCOMPARE(rig.messages.shown, std::vector<std::string>{"Cannot open the Clipboard"});
    }

    void cancelledPrintDialogLeavesAcquisitionAsBefore_data() {
        QTest::addColumn<int>("runState");
        QTest::newRow("free run") << 0;
        QTest::newRow("paused") << int(core::RS_PAUSE | core::RS_STOPPED);
        QTest::newRow("single sweep") << int(core::RS_SINGLE);
    }
    void cancelledPrintDialogLeavesAcquisitionAsBefore() {
        QFETCH(int, runState);
        ScopeRig rig;
        rig.core.state.runState = static_cast<uint16_t>(runState);
        rig.printing.acceptDialog = false;
        QVERIFY(rig.view->HandleCommand(display::cmd::kPrint));
        QCOMPARE(rig.printing.dialogs, 1);
        QVERIFY(rig.printing.pages.empty());
        QCOMPARE(int(rig.core.state.runState), runState);
    }

    // Acquisition stops while the page is drawn; the page maps 1/100 inch per unit and
    // centres a 600 x 900 area on the drawable rectangle.
    void printedPageUsesThePrinterMapping_data() {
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
        rig.printing.onPaint = [&] { seen.push_back(rig.core.state.runState); };
        QVERIFY(rig.view->HandleCommand(display::cmd::kPrint));
        QCOMPARE(seen, std::vector<uint16_t>{core::RS_PRINTING});
        QCOMPARE(rig.core.state.runState, uint16_t{0});
        QCOMPARE(rig.printing.pages.size(), std::size_t{1});
        const RecordingSurface& page = rig.printing.pages[0];
        framework::Mapping expected;
        expected.windowOrigin = {originX, originY};
        expected.windowExtent = {700, -500};
        expected.viewportOrigin = {0, 0};
        expected.viewportExtent = {700 * dpi / 100, -500 * dpi / 100};
        QVERIFY(!page.drawn.empty());
        for (const DrawnPrimitive& p : page.drawn) {
            QCOMPARE(p.mapping, expected);
        }
        QCOMPARE(page.CurrentMapping(), framework::Mapping::Identity()); // put back
        // The picture's top-left corner lands (W - 600) / 2 and (H - 900) / 2 hundredths in.
        const framework::Point corner = expected.ToDevice({0, 0});
        QCOMPARE(corner, (framework::Point{-originX * dpi / 100, -originY * dpi / 100}));
    }

    void previewRepaintsAndEndsPrintingOnce() {
        ScopeRig rig;
        rig.printing.previewPaints = 3;
        int printingWhilePainting = 0;
        rig.printing.onPaint = [&] {
            printingWhilePainting += (rig.core.state.runState & core::RS_PRINTING) != 0 ? 1 : 0;
        };
        QVERIFY(rig.view->HandleCommand(display::cmd::kPrintPreview));
        QCOMPARE(rig.printing.previews, 1);
        QCOMPARE(rig.printing.dialogs, 0);
        QCOMPARE(rig.printing.pages.size(), std::size_t{3});
        QCOMPARE(printingWhilePainting, 3);
        QCOMPARE(rig.core.state.runState, uint16_t{0});
    }

    void printerThatCannotStartSaysSo() {
        ScopeRig rig;
        rig.printing.printerStarts = false;
        QVERIFY(rig.view->HandleCommand(display::cmd::kPrint));
        QCOMPARE(rig.messages.shown, std::vector<std::string>{"Command failed."});
        QCOMPARE(rig.core.state.runState, uint16_t{0});
        QVERIFY(!rig.view->HandleCommand(1234)); // not the view's command
    }
};

QTEST_MAIN(ScopeInputTest)
#include "scope_input_test.moc"
