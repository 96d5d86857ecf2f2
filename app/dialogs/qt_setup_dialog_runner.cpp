/*
 * Runs each setup dialog on the stack as a modal exchange of values with the core. Both methods
 * copy the caller's values into the dialog's base part, call exec(), and copy them back only on
 * acceptance, so a cancelled dialog leaves the caller's values as they were and returns false.
 */
#include "app/dialogs/qt_setup_dialog_runner.h"

#include "app/dialogs/channel_setup_dlg.h"
#include "app/dialogs/sweep_setup_dlg.h"
#include "framework/dialogs/message_presenter.h"

namespace app {

QtSetupDialogRunner::QtSetupDialogRunner(QWidget* parent, core::ProgramState& state,
                                         core::SettingOperations& operations,
                                         core::AcquisitionCycle& cycle,
                                         framework::ControlBars* bars,
                                         framework::dialogs::MessagePresenter* messages)
    : parent_(parent), state_(state), operations_(operations), cycle_(cycle), bars_(bars),
      messages_(messages) {}

bool QtSetupDialogRunner::RunChannelSetup(core::ChannelSetupValues& values) {
    CChannelSetupDlg dialog(operations_, bars_, parent_);
    if (messages_ != nullptr) {
        dialog.SetMessagePresenter(*messages_);
    }
    // The dialog's members are the values themselves: in and out in one copy each.
    static_cast<core::ChannelSetupValues&>(dialog) = values;
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    // Only the values base of the dialog is copied out here.
    values = dialog;
    return true;
}

bool QtSetupDialogRunner::RunSweepSetup(core::SweepSetupValues& values) {
    // This dialog also takes the state and the cycle, because its location range depends on the
    // active document and its sweep buttons act while it is open.
    CSweepSetupDlg dialog(state_, operations_, cycle_, parent_);
    if (messages_ != nullptr) {
        dialog.SetMessagePresenter(*messages_);
    }
    // As above: the dialog's members are the values.
    static_cast<core::SweepSetupValues&>(dialog) = values;
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    values = dialog;
    return true;
}

} // namespace app
