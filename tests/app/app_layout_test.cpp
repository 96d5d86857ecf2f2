// The main window's layout, grabbed offscreen: the channel bar above the document area, the
// sweep bar below it and above the status bar, and the six status panes left to right; the
// lists of the spectrum window's setup dialog.

#include "app_fixture.h"
#include "display/scope/quivex_view.h"
#include "framework/dialogs/drop_down_list.h"
#include "list_texts.h"
#include "spectrum/view/spectrum_setup_dlg.h"

#include <QFontMetrics>
#include <QMdiArea>
#include <QMenuBar>
#include <QPixmap>
#include <QStatusBar>
#include <QtTest>

class AppLayoutTest : public QObject {
    Q_OBJECT

private slots:
    void barsAndPanesSitWhereTheyBelong() {
        apptest::AppRig rig;
        QVERIFY(rig.Start());
        app::CMainFrame& frame = rig.frame();
        frame.resize(900, 650);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        const QPixmap shot = frame.grab();
        QVERIFY(!shot.isNull());
        if (const QByteArray out = qgetenv("QUIVEX_LAYOUT_PNG"); !out.isEmpty()) {
            QVERIFY(shot.save(QString::fromLocal8Bit(out), "PNG"));
        }

        QCOMPARE(frame.toolBarArea(&rig.channelBar()), Qt::TopToolBarArea);
        QCOMPARE(frame.toolBarArea(&rig.sweepBar()), Qt::BottomToolBarArea);

        const auto inFrame = [&](const QWidget& w) {
            return QRect(w.mapTo(&frame, QPoint(0, 0)), w.size());
        };
        const QRect menu = inFrame(*frame.menuBar());
        const QRect channel = inFrame(rig.channelBar());
        const QRect area = inFrame(frame.mdiArea());
        const QRect sweep = inFrame(rig.sweepBar());
        const QRect status = inFrame(*frame.statusBar());
        QVERIFY(menu.bottom() < channel.top());
        QVERIFY(channel.bottom() < area.top());
        QVERIFY(area.bottom() < sweep.top());
        QVERIFY(sweep.bottom() < status.top());
        QVERIFY(status.bottom() < frame.height());
        for (const QRect& r : {channel, sweep, status}) {
            QVERIFY(r.width() >= frame.width() - 8); // across the whole window
        }

        // Every control of each bar is inside the bar, in the order of the table.
        const auto checkOrder = [&](framework::DialogBar& bar, std::vector<int> ids) {
            QCOMPARE(bar.ControlIds(), ids);
            int right = -1;
            for (const int id : ids) {
                const QRect r = inFrame(*bar.Control(id));
                QVERIFY2(r.left() > right, qPrintable(QString::number(id)));
                QVERIFY(inFrame(bar).contains(r));
                right = r.right();
            }
        };
        checkOrder(rig.sweepBar(), {123, 124, 125, 126, 127, 135, 140, 142, 138, 139, 141, 145});
        checkOrder(rig.channelBar(), {143, 134, 133, 144, 135, 136});

        // Six panes left to right; pane 0 takes the rest, the others fit their sizing strings.
        framework::StatusPanes& panes = frame.Panes();
        QCOMPARE(panes.Count(), 6);
        const int ids[] = {0, 4, 5, 7, 8, 9};
        int right = -1;
        for (int i = 0; i < 6; ++i) {
            framework::StatusPaneWidget& pane = panes.Pane(i);
            QCOMPARE(pane.IndicatorId(), ids[i]);
            const QRect r = inFrame(pane);
            QVERIFY(pane.isVisible());
            QVERIFY(r.left() > right);
            QVERIFY(status.contains(r));
            right = r.right();
        }
        const QFontMetrics fm = panes.Pane(1).fontMetrics();
        QVERIFY(panes.Pane(1).width() >= fm.horizontalAdvance("Sweep  St "));
        for (int i = 2; i < 6; ++i) {
            QVERIFY(panes.Pane(i).width() >= fm.horizontalAdvance("XXX.XXX SS"));
            QCOMPARE(panes.Pane(i).width(), panes.Pane(2).width());
        }
        QVERIFY(panes.Pane(0).width() > panes.Pane(1).width());
        // The live window is inside the document area.
        framework::DocumentWindow* live = frame.ActiveDocumentWindow();
        QVERIFY(live != nullptr);
        QCOMPARE(live->windowTitle(), QStringLiteral("Live"));
        QVERIFY(area.contains(inFrame(*live)));
    }

    // The cursor panes hold the longest readings the scope's cursors give, units and all: at
    // the smallest and the largest V/div, with the position and row at their ends.
    void cursorReadingsShowWholeInTheirPanes_data() {
        QTest::addColumn<int>("vdiv");
        QTest::addColumn<int>("probe");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("unit");
        QTest::newRow("50 mV/Div, low") << 7 << 0 << 100 << 240 << " mV";
        QTest::newRow("50 mV/Div, high") << 7 << 0 << -100 << 0 << " mV";
        QTest::newRow("50 mV/Div x1000, low") << 7 << 5 << 100 << 240 << " V";
        QTest::newRow("10 V/Div x1000, low") << 0 << 5 << 100 << 240 << " kV";
        QTest::newRow("10 V/Div x1000, high") << 0 << 5 << -100 << 0 << " kV";
    }
    void cursorReadingsShowWholeInTheirPanes() {
        QFETCH(int, vdiv);
        QFETCH(int, probe);
        QFETCH(int, position);
        QFETCH(int, row);
        QFETCH(QString, unit);
        apptest::AppRig rig;
        QVERIFY(rig.Start());
        rig.frame().resize(800, 600); // all six panes still fit an 800-pixel window
        rig.frame().show();
        QVERIFY(QTest::qWaitForWindowExposed(&rig.frame()));
        core::ChannelSettings& channel = rig.state().liveDocument->channels[0];
        channel.vdivIndex = static_cast<int16_t>(vdiv);
        channel.probeIndex = static_cast<int16_t>(probe);
        channel.position = static_cast<int16_t>(position);
        auto* view =
            dynamic_cast<display::CQuivexView*>(rig.frame().ActiveDocumentWindow()->view());
        QVERIFY(view != nullptr);
        // The graticule starts 60 pixels in from the picture's corner.
        const QPoint at = view->CanvasWidget().mapTo(view, QPoint(60 + 499, 60 + row));
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, at);
        const framework::StatusPaneWidget& pane = rig.pane(3); // cursor 1's voltage
        QVERIFY2(pane.text().endsWith(unit), qPrintable(pane.text()));
        QVERIFY2(pane.text().contains(u'.'), qPrintable(pane.text()));
        // The pane draws its text 2 pixels in from its frame.
        const int room = pane.contentsRect().width() - 4;
        QVERIFY2(pane.fontMetrics().horizontalAdvance(pane.text()) <= room,
                 qPrintable(pane.text()));
        for (int i = 2; i < 6; ++i) {
            QCOMPARE(rig.pane(i).width(), pane.width());
        }
        const QWidget& bar = *rig.frame().statusBar();
        QVERIFY(rig.pane(5).mapTo(&bar, QPoint(rig.pane(5).width(), 0)).x() <= bar.width());
        QVERIFY(rig.pane(0).width() >= pane.width());
    }

    // The shared dialog lists reach the spectrum window's dialog too ("Blackman-Harris").
    void spectrumSetupListsShowTheirEntriesWhole() {
        spectrum::CSpectrumSetupDlg dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        for (const auto* list : dialog.findChildren<framework::dialogs::DropDownList*>()) {
            QCOMPARE(dialogstest::EntryCutShort(*list), QString());
            QCOMPARE(dialogstest::CoveredControl(*list), nullptr);
        }
        dialog.reject();
    }
};

QTEST_MAIN(AppLayoutTest)
#include "app_layout_test.moc"
