// The main window on a small screen and View > Zoom: the frame's smallest size fits a
// 1024 x 768 screen with every control of the bars still shown; the zoom choices act on the
// focused window's kind of view, show which is in force and are kept in the settings.

#include "app/command_ids.h"
#include "app_fixture.h"
#include "framework/qt/document_window.h"
#include "framework/qt/scrolling_view.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QtTest>

namespace {

framework::ScrollingView& ViewOf(framework::DocumentWindow* window) {
    return *static_cast<framework::ScrollingView*>(window->view());
}

QMenu* ZoomMenu(app::CMainFrame& frame) {
    for (QAction* top : frame.menuBar()->actions()) {
        for (QAction* item : top->menu()->actions()) {
            if (item->data().toInt() == app::cmd::kZoomMenu) {
                return item->menu();
            }
        }
    }
    return nullptr;
}

} // namespace

class AppFitTest : public QObject {
    Q_OBJECT

private slots:
    // At its smallest the frame leaves room on a 1024 x 768 screen, and still shows every
    // control of both bars whole, with its text, and every status pane.
    void smallestFrameFitsASmallScreen() {
        apptest::AppRig rig;
        QVERIFY(rig.Start());
        app::CMainFrame& frame = rig.frame();
        const QSize smallest = frame.minimumSizeHint().expandedTo(frame.minimumSize());
        QVERIFY2(smallest.width() <= 1024 - 128 && smallest.height() <= 768 - 128,
                 qPrintable(QStringLiteral("%1 x %2").arg(smallest.width()).arg(smallest.height())));
        frame.resize(smallest);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QCOMPARE(frame.size(), smallest);

        const auto inFrame = [&](const QWidget& w) {
            return QRect(w.mapTo(&frame, QPoint(0, 0)), w.size());
        };
        for (framework::DialogBar* bar : {&rig.sweepBar(), &rig.channelBar()}) {
            const QRect barRect = inFrame(*bar);
            QVERIFY(barRect.right() < frame.width());
            for (const int id : bar->ControlIds()) {
                const QWidget& control = *bar->Control(id);
                QVERIFY2(control.isVisible(), qPrintable(QString::number(id)));
                QVERIFY2(barRect.contains(inFrame(control)), qPrintable(QString::number(id)));
                if (const auto* button = qobject_cast<const QAbstractButton*>(&control)) {
                    QVERIFY2(control.fontMetrics().horizontalAdvance(button->text()) <
                                 control.width() - 4,
                             qPrintable(button->text()));
                } else if (const auto* list = qobject_cast<const QComboBox*>(&control)) {
                    QVERIFY2(control.width() >= list->minimumSizeHint().width(),
                             qPrintable(QString::number(id)));
                }
            }
        }
        const QRect status = inFrame(*frame.statusBar());
        for (int pane = 0; pane < 6; ++pane) {
            const QWidget& shown = rig.pane(pane);
            QVERIFY(shown.isVisible());
            QVERIFY2(status.contains(inFrame(shown)), qPrintable(QString::number(pane)));
        }
    }

    // The first size has room for a whole scope window where the screen has room, and keeps
    // inside a smaller screen's free area (the test screen is 800 x 600).
    void startSizeKeepsInsideTheScreen() {
        apptest::AppRig rig;
        QVERIFY(rig.Start());
        app::CMainFrame& frame = rig.frame();
        const QSize room = frame.screen()->availableGeometry().size();
        const QSize start = frame.StartSize();
        QVERIFY(start.width() <= std::min(800, room.width() - 40));
        QVERIFY(start.height() <= std::min(740, room.height() - 64));
        QVERIFY(start.width() >= frame.minimumSizeHint().width());
        QCOMPARE(frame.size(), start);
    }

    // A zoom choice acts on the focused window's kind of view, in every window of that kind
    // and in the windows of that kind opened later; the menu checks the focused kind's choice.
    void zoomChoicesActOnTheFocusedKindOfView() {
        apptest::AppRig rig;
        QVERIFY(rig.Start());
        app::CMainFrame& frame = rig.frame();
        core::CQuivexDoc* live = rig.state().liveDocument;
        frame.OnCommand(app::cmd::kSpectrumDisplay);
        const auto windows = frame.WindowsOf(*live);
        QCOMPARE(windows.size(), std::size_t{2});
        framework::DocumentWindow* scope = windows.front();
        framework::DocumentWindow* spectrum = windows.back();
        QMenu* zoom = ZoomMenu(frame);
        QVERIFY(zoom != nullptr);
        const auto checked = [&] {
            emit zoom->aboutToShow();
            int id = 0;
            for (QAction* action : zoom->actions()) {
                id += action->isChecked() ? action->data().toInt() : 0;
            }
            return id;
        };

        frame.ActivateWindow(*scope);
        QCOMPARE(checked(), app::cmd::kZoom100);
        frame.OnCommand(app::cmd::kZoom200);
        QCOMPARE(ViewOf(scope).CurrentZoom(), framework::Zoom::Percent200);
        QCOMPARE(ViewOf(spectrum).CurrentZoom(), framework::Zoom::Percent100);
        QCOMPARE(checked(), app::cmd::kZoom200);

        frame.ActivateWindow(*spectrum);
        QCOMPARE(checked(), app::cmd::kZoom100);
        frame.OnCommand(app::cmd::kZoomFit);
        QCOMPARE(ViewOf(spectrum).CurrentZoom(), framework::Zoom::Fit);
        QCOMPARE(ViewOf(scope).CurrentZoom(), framework::Zoom::Percent200);

        frame.ActivateWindow(*scope);
        frame.OnCommand(app::cmd::kNewWindow);
        QCOMPARE(ViewOf(frame.WindowsOf(*live).back()).CurrentZoom(),
                 framework::Zoom::Percent200);
        frame.OnCommand(app::cmd::kZoom150);
        QCOMPARE(ViewOf(scope).CurrentZoom(), framework::Zoom::Percent150);
        frame.OnCommand(app::cmd::kZoom100);
        QCOMPARE(ViewOf(scope).CurrentZoom(), framework::Zoom::Percent100);

        // The choices say what they do in the prompt pane.
        for (QAction* action : zoom->actions()) {
            action->hover();
            QVERIFY(!rig.pane(0).text().isEmpty());
            QVERIFY(rig.pane(0).text() != QStringLiteral("Ready"));
        }
    }
};

QTEST_MAIN(AppFitTest)
#include "app_fit_test.moc"
