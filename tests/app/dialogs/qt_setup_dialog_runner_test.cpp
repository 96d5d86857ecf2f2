/*
 * Drives the setup dialog runner as a command would: a values struct goes in, the modal dialog
 * opens, and the struct comes back changed on OK or untouched on Cancel. A Run call blocks until
 * its dialog closes, so each test first queues its user actions with WhenOpen and then makes the
 * call. The actions run inside the dialog's own event loop, and the test checks the struct and the
 * core state afterwards.
 */
#include "app/dialogs/channel_setup_dlg.h"
#include "app/dialogs/qt_setup_dialog_runner.h"
#include "app/dialogs/sweep_setup_dlg.h"
#include "framework/dialogs/drop_down_list.h"
#include "recording_messages.h"
#include "support/rig.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {
// Runs `user` on the modal dialog once it is open, as a user would act on it. A watchdog
// cancels a dialog left open, so that a faulty test fails instead of hanging. Both timers die
// with `scope`.
template <typename Dialog> void WhenOpen(QObject& scope, std::function<void(Dialog&)> user) {
    // A zero timer fires once an event loop runs, which here is the modal loop started by the Run
    // call; WhenOpen must therefore come before that call. A failed QVERIFY in here leaves only
    // the lambda, and the dialog stays open until the watchdog cancels it.
    QTimer::singleShot(0, &scope, [user] {
        auto* dialog = dynamic_cast<Dialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog != nullptr);
        user(*dialog);
    });
    QTimer::singleShot(10000, &scope, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            dialog->reject();
        }
    });
}

// The runner is declared last because its initialiser refers to the members above it; it is also
// destroyed before them.
struct Fixture {
    QObject scope;
    coretest::Rig rig;
    dialogstest::RecordingMessages messages;
    app::QtSetupDialogRunner runner{nullptr, rig.state, rig.ops, rig.cycle, &rig.bars, &messages};
};
} // namespace

class QtSetupDialogRunnerTest : public QObject {
    Q_OBJECT
private slots:
    void channelValuesGoInAndComeBackOnOk() {
        Fixture f;
        // The order is channel, position, offset, coupling, mode, V/div index, probe index, so the
        // 0 and the 1 stand for AC and ON.
        core::ChannelSetupValues values{2, 5, 1.5f, 0, 1, 2, 3};
        bool seen = false;
        WhenOpen<app::CChannelSetupDlg>(f.scope, [&](app::CChannelSetupDlg& dialog) {
            // Kept in a flag and verified after the Run call, since a failing check in the
            // callback would return from it with the dialog still open.
            seen = dialog.Edit(117)->text() == "2" && dialog.Edit(110)->text() == "5" &&
                   dialog.Edit(111)->text() == "1.5" && dialog.Button(1002)->isChecked() &&
                   dialog.Button(1005)->isChecked() && dialog.List(112)->currentIndex() == 2 &&
                   dialog.List(118)->currentIndex() == 3;
            dialog.Edit(110)->setText("-7");
            dialog.Edit(111)->setText("100000.5");
            dialog.accept(); // refused: stays open
            dialog.Edit(111)->setText("-2.5");
            dialog.Button(1003)->click();
            dialog.Button(1007)->click();
            dialog.List(112)->setCurrentIndex(6);
            dialog.List(118)->setCurrentIndex(0);
            dialog.accept();
        });
        QVERIFY(f.runner.RunChannelSetup(values));
        QVERIFY(seen);
        // Exactly one message: the first accept() was refused for 100000.5, the second passed with
        // -2.5.
        QCOMPARE(f.messages.shown,
                 QStringList{"Please enter a number between -100000 and 100000."});
        QCOMPARE(values.m_channel, 2);
        QCOMPARE(values.m_position, -7);
        QCOMPARE(values.m_offset, -2.5f);
        QCOMPARE(values.m_coupling, 1);
        QCOMPARE(values.m_mode, 3);
        QCOMPARE(values.m_vdivIndex, 6);
        QCOMPARE(values.m_probeIndex, 0);
    }

    void channelCancelLeavesTheValues() {
        Fixture f;
        core::ChannelSetupValues values{1, 5, 1.5f, 0, 1, 2, 3};
        WhenOpen<app::CChannelSetupDlg>(f.scope, [](app::CChannelSetupDlg& dialog) {
            dialog.Edit(110)->setText("9");
            dialog.reject();
        });
        QVERIFY(!f.runner.RunChannelSetup(values));
        QCOMPARE(values.m_position, 5);
        QCOMPARE(f.rig.bars.combos[125].items.size(), std::size_t{20}); // rate labels refreshed
    }

    void sweepValuesGoInAndComeBackOnOk() {
        Fixture f;
        core::SweepSetupValues values;
        values.m_recordLength = 1000;
        values.m_triggerLevel = 10;
        values.m_delay = 0.5f;
        values.m_holdTime = 30;
        values.m_erase = 1;
        values.m_location = 3;
        values.m_triggerSource = 1;
        values.m_triggerMode = 2;
        values.m_rateIndex = 12;
        // The location limit of the arrow buttons follows the document's record length, not
        // values.m_recordLength. With 1000 samples it is 10, so the step from 3 to 4 below is
        // allowed; with 500 it would be 0.
        f.rig.live->sweep.recordLength = 1000;
        bool seen = false;
        WhenOpen<app::CSweepSetupDlg>(f.scope, [&](app::CSweepSetupDlg& dialog) {
            seen = dialog.Edit(120)->text() == "1000" && dialog.Edit(111)->text() == "0.5" &&
                   dialog.Edit(140)->text() == "3" && dialog.List(101)->currentIndex() == 12 &&
                   dialog.List(112)->currentIndex() == 2 && dialog.List(113)->currentIndex() == 1;
            dialog.Button(124)->click(); // Run/Pause: paused while the dialog is open
            dialog.Button(139)->click();
            dialog.Edit(120)->setText("2000");
            dialog.Edit(117)->setText("0");
            dialog.List(101)->setCurrentIndex(5);
            dialog.accept();
        });
        QVERIFY(f.runner.RunSweepSetup(values));
        QVERIFY(seen);
        QVERIFY(f.messages.shown.isEmpty());
        QCOMPARE(f.rig.state.runState, core::RS_PAUSE);
        QCOMPARE(values.m_recordLength, 2000);
        QCOMPARE(values.m_location, 4);
        QCOMPARE(values.m_holdTime, 0u);
        QCOMPARE(values.m_rateIndex, int16_t{5});
        // From here on the fields were not touched in the dialog and must come back as they went
        // in.
        QCOMPARE(values.m_triggerMode, int16_t{2});
        QCOMPARE(values.m_triggerSource, int16_t{1});
        QCOMPARE(values.m_delay, 0.5f);
        QCOMPARE(values.m_erase, 1);
        QCOMPARE(values.m_triggerLevel, 10);
    }

    void sweepCancelLeavesTheValues() {
        Fixture f;
        core::SweepSetupValues values;
        values.m_recordLength = 500;
        WhenOpen<app::CSweepSetupDlg>(f.scope, [](app::CSweepSetupDlg& dialog) {
            dialog.Edit(120)->setText("700");
            dialog.reject();
        });
        // The typed 700 would have passed the size check, so it is the cancel that keeps it out of
        // the struct.
        QVERIFY(!f.runner.RunSweepSetup(values));
        QCOMPARE(values.m_recordLength, 500);
    }
};

QTEST_MAIN(QtSetupDialogRunnerTest)
#include "qt_setup_dialog_runner_test.moc"
