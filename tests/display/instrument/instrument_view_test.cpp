// What the instrument view under both views does, through real Qt events, once for each view:
// clicks through the scroll position, the arrow keys' rules, the blank and S keys, focus in and
// out with the active document, closing with another view focused, and Print / Print Preview.
// Each row names the view it builds through that view's test rig.

#include "core/run_state.h"
#include "display/scope/scope_commands.h"
#include "scope_rig.h"
#include "spectrum/view/spectrum_commands.h"
#include "spectrum_rig.h"
#include "support/shown_view.h"

#include <QHBoxLayout>
#include <QtTest>
#include <string>
#include <vector>

// Makes Qt::Key storable in a QVariant, which addColumn<Qt::Key> and QFETCH(Qt::Key, key) below
// rely on. The macro specialises a Qt template, so it has to stand outside any namespace and ahead
// of the first use.
Q_DECLARE_METATYPE(Qt::Key)

namespace {

// One view kind as the cases below build and drive it.
struct Scope {
    using Rig = scopetest::ScopeRig;
    using View = display::CQuivexView;
    static constexpr QSize kWindow{720, 520};
    static constexpr int kPrint = display::cmd::kPrint;
    static constexpr int kPrintPreview = display::cmd::kPrintPreview;
    // An id HandleCommand has to answer with false, so that the caller can tell it was not handled
    // here.
    static constexpr int kNotOurs = 1234;
    static constexpr int kRemovingPixel = 600; // outside the plot's dead bands either way

    // The view comes back without a parent. The caller adds it to a layout, and from then on the
    // window owns it.
    static View* NewView(Rig& rig, core::CQuivexDoc& doc) {
        return new View(doc, rig.services, rig.runSweepViewDialog);
    }
    // Sets the cursor through the picture's cursors, with no mouse event. Coordinates count from
    // the plot's corner and `cursor` from 0, so 1 means cursor 2.
    static void PlaceCursor(Rig& rig, int cursor, int x, int y) {
        rig.picture().cursors.SetCursorFromPixel(cursor, x, y);
    }
    static std::string XStatusText(Rig& rig, int cursor) {
        return rig.picture().cursors.TimeStatusText(cursor);
    }
    // Cursor 2 at plot (300, 200), then one column left: 0.6 s, -20 V at 10 V/div.
    static void CheckCursorTwoTexts(Rig& rig, bool moved) {
        // A column is worth 2 ms here: column 300 reads 600 ms and column 299 reads 598 ms. The
        // left arrow keeps the row, so the Y text below is the same before and after the move.
        QCOMPARE(rig.panes[2], std::string(moved ? " 598.000 mS" : " 600.000 mS"));
        QCOMPARE(rig.panes[3], std::string(" -20.000 V"));
    }
    // The first focus in: both cursors' texts and a redraw with hint 4, the sweep from the
    // document's location.
    static void CheckFirstFocusIn(Rig& rig, View& view) {
        // Two cursors with an X and a Y text each make four writes.
        QCOMPARE(rig.paneWrites, 4);
        // The 50 follows from the `sweep.location = 1` the focus case gives this document before
        // it builds the view.
        QCOMPARE(view.Fields().startSample, 50);
    }
};

// Offers the same names as Scope, because the case templates take either struct as V and find its
// members by name. A member that a template uses must be added to both.
struct Spectrum {
    using Rig = spectrumtest::SpectrumRig;
    using View = spectrum::CWspecView;
    static constexpr QSize kWindow{760, 900};
    static constexpr int kPrint = spectrum::cmd::kPrint;
    static constexpr int kPrintPreview = spectrum::cmd::kPrintPreview;
    // A command of the scope view, so the row also shows that one view does not take the other's
    // command.
    static constexpr int kNotOurs = display::cmd::kSweepView;
    static constexpr int kRemovingPixel = 900;

    // OnInitialUpdate is run by hand here, before the view is laid out or shown.
    static View* NewView(Rig& rig, core::CQuivexDoc& doc) {
        auto* view = new View(doc, rig.services, rig.runSetupDialog);
        view->OnInitialUpdate();
        return view;
    }
    static void PlaceCursor(Rig& rig, int cursor, int x, int y) {
        rig.picture().cursors.PlaceSpectrumCursor(cursor, x, y);
    }
    static std::string XStatusText(Rig& rig, int cursor) {
        return rig.picture().cursors.FrequencyStatusText(cursor);
    }
    // The flag is not needed: the expected text is computed from the cursor as it stands, so the
    // same comparison serves before and after the arrow key. Only the X text is compared.
    static void CheckCursorTwoTexts(Rig& rig, bool) {
        QCOMPARE(rig.panes[2], rig.picture().cursors.FrequencyStatusText(1));
    }
    // The first focus in: a redraw with hint 4 computed the replayed frame and drew it.
    static void CheckFirstFocusIn(Rig&, View& view) {
        QVERIFY(view.Computation().drawLimit() > 0);
        QCOMPARE(view.Picture().drawing.PointsOnScreen(0), std::size_t{128});
    }
};

// The names double as row labels and as the keys OnTheRowsView selects by, so a new name needs a
// branch there as well.
const char* const kViews[] = {"scope", "spectrum"};

// Runs `run` with the view kind the current row names.
template <class F> void OnTheRowsView(F run) {
    // Reads the "view" column of the current row, so each _data slot whose test comes through here
    // must declare that column. The struct is then passed as an empty value, only to let the
    // generic lambda deduce V.
    QFETCH(QString, view);
    if (view == QLatin1String("scope")) {
        run(Scope{});
    } else {
        run(Spectrum{});
    }
}

void AddViewRows() {
    QTest::addColumn<QString>("view");
    for (const char* view : kViews) {
        QTest::newRow(view) << QString::fromLatin1(view);
    }
}

// V cannot be deduced from `typename V::Rig&`, so callers name it: ShowRigView<V>(rig).
template <class V> void ShowRigView(typename V::Rig& rig, QSize size = V::kWindow) {
    testsupport::ShowView(*rig.view, size);
}

// The click is meant for plot point (100, 50). The plot starts at (60, 60) in the picture, so that
// point is at (160, 110); scrolled by (50, 20) it appears at (110, 90) on the canvas. A view that
// left out the scroll position would get (50, 30).
template <class V> void ClickAccountsForTheScrollPosition() {
    typename V::Rig rig;
    // Smaller than kWindow, so that the picture does not fit and there is room to scroll.
    ShowRigView<V>(rig, {400, 300});
    rig.view->ScrollTo({50, 20});
    QCOMPARE(rig.view->ScrollPosition(), (framework::Point{50, 20}));
    QTest::mouseClick(&rig.view->CanvasWidget(), Qt::LeftButton, {},
                      QPoint(60 + 100 - 50, 60 + 50 - 20));
    QCOMPARE(rig.view->Fields().cursorPixels[0][0], 100);
    QCOMPARE(rig.view->Fields().cursorPixels[0][1], 50);
}

// The right button places cursor 2 and makes it the one the arrows move, redrawn at once.
template <class V> void RightButtonPlacesCursorTwoAndTheArrowsMoveIt(bool cursorOneFirst) {
    typename V::Rig rig;
    ShowRigView<V>(rig);
    if (cursorOneFirst) {
        testsupport::ClickPlot(*rig.view, Qt::LeftButton, 10, 10);
    }
    testsupport::ClickPlot(*rig.view, Qt::RightButton, 300, 200);
    // A reference into the view, so the checks after the key press see the new values without
    // asking again. cursorPixels runs X1, Y1, X2, Y2, with -1 for a part that is not set.
    const auto& f = rig.view->Fields();
    QCOMPARE(f.cursorPixels[0][2], 300);
    QCOMPARE(f.cursorPixels[0][3], 200);
    QCOMPARE(f.cursorPixels[0][0], cursorOneFirst ? 10 : -1);
    QCOMPARE(f.activeCursor, int16_t{1});
    // A QCOMPARE that fails inside this helper returns from the helper only; the row is marked as
    // failed, but the lines below still run.
    V::CheckCursorTwoTexts(rig, false);
    QTest::keyClick(rig.view.get(), Qt::Key_Left);
    QCOMPARE(f.cursorPixels[0][2], 299);
    QCOMPARE(f.cursorPixels[0][0], cursorOneFirst ? 10 : -1); // cursor 1 stays
    V::CheckCursorTwoTexts(rig, true);
    // lastCursorLines is ordered X1, X2, Y1, Y2, unlike cursorPixels, so index 1 is the column of
    // cursor 2.
    QCOMPARE(f.lastCursorLines[1], int16_t{299}); // redrawn at once
}

// Cursor 1 from (100, 50) moved to (x, y), a -1 removing that part; then one arrow key.
template <class V> void ArrowKeyMovesTheActiveCursor() {
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(Qt::Key, key);
    QFETCH(int, newX);
    QFETCH(int, newY);
    QFETCH(bool, updates);
    typename V::Rig rig;
    ShowRigView<V>(rig);
    V::PlaceCursor(rig, 0, 100, 50);
    // The second placement starts from a cursor that has both parts, so an out-of-plot pixel takes
    // one away and leaves the other. For x = -1, y = 50 the scope gets (600, 50), which ends as X
    // unset and Y at 50.
    V::PlaceCursor(rig, 0, x == -1 ? V::kRemovingPixel : x, y == -1 ? V::kRemovingPixel : y);
    // Counted from here, so that texts written while the cursor was placed do not matter.
    const int writes = rig.paneWrites;
    QTest::keyClick(rig.view.get(), key);
    const auto& f = rig.view->Fields();
    QCOMPARE(f.cursorPixels[0][0], newX);
    QCOMPARE(f.cursorPixels[0][1], newY);
    // One move rewrites the X and the Y text of the active cursor, even though only one of them
    // changed.
    QCOMPARE(rig.paneWrites - writes, updates ? 2 : 0);
    if (updates) {
        QCOMPARE(rig.panes[0], V::XStatusText(rig, 0));
        QCOMPARE(f.lastCursorLines[2], int16_t(newY)); // hint 4 drew the lines
    }
}

// Each step sets the run state it starts from or continues from the one just checked. The status
// texts are compared with their trailing blanks, which bring both to nine characters.
template <class V> void BlankAndSKeysSteerAcquisition() {
    typename V::Rig rig;
    ShowRigView<V>(rig);
    core::ProgramState& state = rig.core.state;
    QTest::keyClick(rig.view.get(), Qt::Key_Space);
    QCOMPARE(state.runState, core::RS_PAUSE);
    QCOMPARE(state.statusText, std::string("PauseSWP "));
    QTest::keyClick(rig.view.get(), Qt::Key_Space);
    QCOMPARE(state.runState, uint16_t{0});
    QCOMPARE(state.statusText, std::string("Sweep    "));
    // Neither bit is the pause bit, yet the blank key clears the whole state instead of adding a
    // pause to it.
    state.runState = core::RS_PRINTING | core::RS_STOPPED;
    QTest::keyClick(rig.view.get(), Qt::Key_Space);
    QCOMPARE(state.runState, uint16_t{0});

    // A single sweep loads holdCount from holdTime. The state is set back to stopped before the
    // second S, so that RS_SINGLE can only come from that key.
    rig.live.sweep.holdTime = 5;
    state.runState = core::RS_STOPPED;
    QTest::keyClick(rig.view.get(), Qt::Key_S, Qt::ShiftModifier);
    QCOMPARE(state.runState, core::RS_SINGLE);
    QCOMPARE(state.holdCount, 5u);
    state.runState = core::RS_STOPPED;
    QTest::keyClick(rig.view.get(), Qt::Key_S);
    QCOMPARE(state.runState, core::RS_SINGLE);
    state.runState = 0;
    // Started from state 0, where a single sweep triggered by mistake would show.
    QTest::keyClick(rig.view.get(), Qt::Key_S, Qt::ControlModifier); // a command, not a key
    QCOMPARE(state.runState, uint16_t{0});
}

// The frame's slot makes the focused view's document the active one; focus in shows both
// cursors' texts and redraws. Closing the focused view leaves no active document, closing
// another one leaves it alone.
template <class V> void FocusMakesTheDocumentActiveAndCloseClearsIt() {
    using View = typename V::View;
    typename V::Rig rig;
    auto logDocument = rig.core.NewDocument(); // not live: there is one already
    // Differs from the default so that the scope's first focus in can be seen to start at this
    // document's location.
    logDocument->sweep.location = 1;
    auto otherDocument = rig.core.NewDocument();
    core::ProgramState& state = rig.core.state;
    // Cleared so that a document found here later can only have come from the slot connected
    // below.
    state.activeDocument = nullptr;

    QWidget window; // owns the views; goes before the documents
    auto* layout = new QHBoxLayout(&window);
    View* liveView = V::NewView(rig, rig.live);
    View* logView = V::NewView(rig, *logDocument);
    View* otherView = V::NewView(rig, *otherDocument);
    // addWidget hands each view to the window. The slot's context object is the window too, so the
    // connections end with it, while `state` lives in the rig, which outlasts it.
    for (View* v : {liveView, logView, otherView}) {
        layout->addWidget(v);
        // What the frame's slot does.
        QObject::connect(v, &framework::ViewWidget::focusGained, &window,
                         [&state](framework::ViewWidget* w) {
                             state.activeDocument = dynamic_cast<core::CQuivexDoc*>(&w->document());
                         });
    }
    window.resize(1500, V::kWindow.height());
    window.show();
    window.activateWindow();
    // A widget has the focus only in an active window, so without this wait the hasFocus checks
    // below could not hold.
    QVERIFY(QTest::qWaitForWindowActive(&window));

    // Showing the window may already have given a view the focus and written texts; the count
    // starts afresh for logView.
    rig.paneWrites = 0;
    logView->setFocus();
    QTRY_VERIFY(logView->hasFocus());
    QCOMPARE(state.activeDocument, logDocument.get());
    V::CheckFirstFocusIn(rig, *logView);

    liveView->setFocus();
    QTRY_VERIFY(liveView->hasFocus());
    QCOMPARE(state.activeDocument, &rig.live);
    // Losing the focus leaves a mark on the view, which the click further down has to clear.
    QCOMPARE(logView->Fields().focusLost, int16_t{1});
    rig.paneWrites = 0;
    // Emptied so that the text checked below must have been written by this focus in. No cursor
    // was placed, so the pane shows its label instead of a value.
    rig.panes.clear();
    logView->setFocus(); // focus in again
    QTRY_VERIFY(logView->hasFocus());
    QCOMPARE(rig.paneWrites, 4); // both cursors' texts
    QCOMPARE(rig.panes[3], std::string("Y - Cursor 2"));
    liveView->setFocus();
    QTRY_VERIFY(liveView->hasFocus());

    // A click in a view that lost the focus clears the flag; the view has the focus.
    QTest::mouseClick(&logView->CanvasWidget(), Qt::LeftButton, {}, QPoint(100, 100));
    QTRY_VERIFY(logView->hasFocus());
    QCOMPARE(logView->Fields().focusLost, int16_t{0});
    QCOMPARE(state.activeDocument, logDocument.get());

    // Deleting a child also takes it out of its parent, so the window does not delete it a second
    // time.
    delete otherView; // not focused: the active document stays
    QCOMPARE(state.activeDocument, logDocument.get());
    liveView->setFocus();
    QTRY_VERIFY(liveView->hasFocus());
    // logView is still open at this point, but the active document goes to null and is not handed
    // on to it.
    delete liveView; // the focused view's window closes
    QVERIFY(state.activeDocument == nullptr);
    // The cleared state is not final: the next view to gain the focus sets its document again.
    logView->setFocus();
    QTRY_VERIFY(logView->hasFocus());
    QCOMPARE(state.activeDocument, logDocument.get());
    delete logView;
    QVERIFY(state.activeDocument == nullptr);
}

// Two views share one document. Closing the unfocused one must not clear a document that the
// focused one still shows; closing the last one must.
template <class V> void AnotherFocusedViewOfTheDocumentKeepsItActive() {
    using View = typename V::View;
    typename V::Rig rig;
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    View* first = V::NewView(rig, rig.live);
    View* second = V::NewView(rig, rig.live);
    layout->addWidget(first);
    layout->addWidget(second);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    second->setFocus();
    QTRY_VERIFY(second->hasFocus());
    // Set by hand, since no focusGained slot is connected in this case.
    rig.core.state.activeDocument = &rig.live;
    delete first;
    QCOMPARE(rig.core.state.activeDocument, &rig.live);
    delete second;
    QVERIFY(rig.core.state.activeDocument == nullptr);
}

// A cancelled dialog still counts as a handled command, hence true from HandleCommand. One dialog
// and no page show that it stopped at the dialog, and the run state must come back bit for bit,
// not just without the printing bit.
template <class V> void CancelledPrintDialogLeavesAcquisitionAsBefore() {
    QFETCH(int, runState);
    typename V::Rig rig;
    rig.core.state.runState = static_cast<uint16_t>(runState);
    rig.printing.acceptDialog = false;
    QVERIFY(rig.view->HandleCommand(V::kPrint));
    QCOMPARE(rig.printing.dialogs, 1);
    QVERIFY(rig.printing.pages.empty());
    QCOMPARE(int(rig.core.state.runState), runState);
}

// The preview is made to paint three times, as when a user resizes or zooms it. RS_PRINTING must
// be set during each paint and gone afterwards: if the first paint ended printing, the count would
// be 1 instead of 3.
template <class V> void PreviewRepaintsAndEndsPrintingOnce() {
    QFETCH(int, runState);
    typename V::Rig rig;
    rig.core.state.runState = static_cast<uint16_t>(runState);
    rig.printing.previewPaints = 3;
    int printingWhilePainting = 0;
    rig.printing.onPaint = [&] {
        printingWhilePainting += (rig.core.state.runState & core::RS_PRINTING) != 0 ? 1 : 0;
    };
    QVERIFY(rig.view->HandleCommand(V::kPrintPreview));
    QCOMPARE(rig.printing.previews, 1);
    QCOMPARE(rig.printing.dialogs, 0);
    QCOMPARE(rig.printing.pages.size(), std::size_t{3});
    QCOMPARE(printingWhilePainting, 3);
    QCOMPARE(int(rig.core.state.runState), runState);
}

// The command is the view's own, so HandleCommand returns true although printing failed; the
// failure shows in the single message, and no printing bit may stay behind in the run state.
template <class V> void PrinterThatCannotStartSaysSo() {
    typename V::Rig rig;
    rig.printing.printerStarts = false;
    QVERIFY(rig.view->HandleCommand(V::kPrint));
    QCOMPARE(rig.messages.shown, std::vector<std::string>{"Command failed."});
    QCOMPARE(rig.core.state.runState, uint16_t{0});
    QVERIFY(!rig.view->HandleCommand(V::kNotOurs)); // not the view's command
}

// Rows of each view with the run state acquisition is in.
void AddRunStateRows(std::initializer_list<std::pair<const char*, int>> states) {
    QTest::addColumn<QString>("view");
    QTest::addColumn<int>("runState");
    for (const char* view : kViews) {
        for (const auto& [name, runState] : states) {
            // Crosses each view with each state, giving names such as "scope, paused". The state
            // goes in as int to match its column, and the cases cast it to uint16_t.
            QTest::addRow("%s, %s", view, name) << QString::fromLatin1(view) << runState;
        }
    }
}

} // namespace

// Qt Test runs each private slot as a test, after the slot of the same name ending in _data has
// filled its table. moc does not handle template slots, so the cases are free templates above and
// each slot only picks the view.
class InstrumentViewTest : public QObject {
    Q_OBJECT

private slots:
    void clickAccountsForTheScrollPosition_data() { AddViewRows(); }
    void clickAccountsForTheScrollPosition() {
        OnTheRowsView([]<class V>(V) { ClickAccountsForTheScrollPosition<V>(); });
    }

    void rightButtonPlacesCursorTwoAndTheArrowsMoveIt_data() {
        QTest::addColumn<QString>("view");
        QTest::addColumn<bool>("cursorOneFirst");
        for (const char* view : kViews) {
            QTest::addRow("%s, cursor 1 unset", view) << QString::fromLatin1(view) << false;
            QTest::addRow("%s, cursor 1 placed", view) << QString::fromLatin1(view) << true;
        }
    }
    void rightButtonPlacesCursorTwoAndTheArrowsMoveIt() {
        // Fetched here because OnTheRowsView reads only the "view" column; the lambda carries the
        // value into the case.
        QFETCH(bool, cursorOneFirst);
        OnTheRowsView([cursorOneFirst]<class V>(V) {
            RightButtonPlacesCursorTwoAndTheArrowsMoveIt<V>(cursorOneFirst);
        });
    }

    // Each view's edges: the scope's plot is 500 x 240, the spectrum's 512 x 600. A key that
    // leaves the cursor where it is writes no text, but for the last column of the spectrum,
    // whose frequency the key reads again.
    void arrowKeysMoveTheActiveCursor_data() {
        // The order of the columns is the order in which `add` streams a Row. Qt checks each
        // value's type against its column at run time, so a change to one needs the same change in
        // the other.
        QTest::addColumn<QString>("view");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<int>("newX");
        QTest::addColumn<int>("newY");
        QTest::addColumn<bool>("updates");
        struct Row {
            const char* name;
            int x, y;
            Qt::Key key;
            int newX, newY;
            bool updates;
        };
        const Row common[] = {
            {"left", 100, 50, Qt::Key_Left, 99, 50, true},
            {"left at column 0", 0, 50, Qt::Key_Left, 0, 50, false},
            {"left leaves an unset X", -1, 50, Qt::Key_Left, -1, 50, false},
            {"right places an unset X at 0", -1, 50, Qt::Key_Right, 0, 50, true},
            {"up", 100, 10, Qt::Key_Up, 100, 9, true},
            {"up at row 0", 100, 0, Qt::Key_Up, 100, 0, false},
            {"up leaves an unset Y", 100, -1, Qt::Key_Up, 100, -1, false},
            {"down places an unset Y at 0", 100, -1, Qt::Key_Down, 100, 0, true},
        };
        // Columns end one short of the width, at 499, but row 240 itself can be reached: 239 moves
        // down to 240 and stays there.
        const Row scope[] = {
            {"right at column 499", 499, 50, Qt::Key_Right, 499, 50, false},
            {"down at row 240", 100, 240, Qt::Key_Down, 100, 240, false},
            {"down", 100, 239, Qt::Key_Down, 100, 240, true},
        };
        // Likewise columns run from 0 to 511 and rows from 0 to 600 inclusive.
        const Row spectrum[] = {
            {"right at the last column stays", 511, 50, Qt::Key_Right, 511, 50, true},
            {"down to row 600", 100, 599, Qt::Key_Down, 100, 600, true},
            {"down at row 600", 100, 600, Qt::Key_Down, 100, 600, false},
        };
        const auto add = [](const char* view, const Row& r) {
            QTest::addRow("%s, %s", view, r.name) << QString::fromLatin1(view) << r.x << r.y
                                                  << r.key << r.newX << r.newY << r.updates;
        };
        for (const char* view : kViews) {
            for (const Row& r : common) {
                add(view, r);
            }
        }
        for (const Row& r : scope) {
            add("scope", r);
        }
        for (const Row& r : spectrum) {
            add("spectrum", r);
        }
    }
    void arrowKeysMoveTheActiveCursor() {
        OnTheRowsView([]<class V>(V) { ArrowKeyMovesTheActiveCursor<V>(); });
    }

    void blankAndSKeysSteerAcquisition_data() { AddViewRows(); }
    void blankAndSKeysSteerAcquisition() {
        OnTheRowsView([]<class V>(V) { BlankAndSKeysSteerAcquisition<V>(); });
    }

    void focusMakesTheDocumentActiveAndCloseClearsIt_data() { AddViewRows(); }
    void focusMakesTheDocumentActiveAndCloseClearsIt() {
        OnTheRowsView([]<class V>(V) { FocusMakesTheDocumentActiveAndCloseClearsIt<V>(); });
    }

    void anotherFocusedViewOfTheDocumentKeepsItActive_data() { AddViewRows(); }
    void anotherFocusedViewOfTheDocumentKeepsItActive() {
        OnTheRowsView([]<class V>(V) { AnotherFocusedViewOfTheDocumentKeepsItActive<V>(); });
    }

    // The paused row sets two bits together, so a cancel that restored only one of them would
    // fail.
    void cancelledPrintDialogLeavesAcquisitionAsBefore_data() {
        AddRunStateRows({{"free run", 0},
                         {"paused", int(core::RS_PAUSE | core::RS_STOPPED)},
                         {"single sweep", int(core::RS_SINGLE)}});
    }
    void cancelledPrintDialogLeavesAcquisitionAsBefore() {
        OnTheRowsView([]<class V>(V) { CancelledPrintDialogLeavesAcquisitionAsBefore<V>(); });
    }

    void previewRepaintsAndEndsPrintingOnce_data() {
        AddRunStateRows({{"free run", 0}, {"single sweep", int(core::RS_SINGLE)}});
    }
    void previewRepaintsAndEndsPrintingOnce() {
        OnTheRowsView([]<class V>(V) { PreviewRepaintsAndEndsPrintingOnce<V>(); });
    }

    void printerThatCannotStartSaysSo_data() { AddViewRows(); }
    void printerThatCannotStartSaysSo() {
        OnTheRowsView([]<class V>(V) { PrinterThatCannotStartSaysSo<V>(); });
    }
};

// Creates the QApplication that widgets need before the first one is built. The class is declared
// in a .cpp file, so the moc output included below supplies its meta-object.
QTEST_MAIN(InstrumentViewTest)
#include "instrument_view_test.moc"
