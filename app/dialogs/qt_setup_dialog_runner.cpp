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
    dialog.m_channel = values.m_channel;
    dialog.m_position = values.m_position;
    dialog.m_offset = values.m_offset;
    dialog.m_coupling = values.m_coupling;
    dialog.m_mode = values.m_mode;
    dialog.m_vdivIndex = values.m_vdivIndex;
    dialog.m_probeIndex = values.m_probeIndex;
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    values.m_channel = dialog.m_channel;
    values.m_position = dialog.m_position;
    values.m_offset = dialog.m_offset;
    values.m_coupling = dialog.m_coupling;
    values.m_mode = dialog.m_mode;
    values.m_vdivIndex = dialog.m_vdivIndex;
    values.m_probeIndex = dialog.m_probeIndex;
    return true;
}

bool QtSetupDialogRunner::RunSweepSetup(core::SweepSetupValues& values) {
    CSweepSetupDlg dialog(state_, operations_, cycle_, parent_);
    if (messages_ != nullptr) {
        dialog.SetMessagePresenter(*messages_);
    }
    dialog.m_recordLength = values.m_recordLength;
    dialog.m_triggerLevel = values.m_triggerLevel;
    dialog.m_delay = values.m_delay;
    dialog.m_holdTime = values.m_holdTime;
    dialog.m_erase = values.m_erase;
    dialog.m_location = values.m_location;
    dialog.m_triggerSource = values.m_triggerSource;
    dialog.m_triggerMode = values.m_triggerMode;
    dialog.m_rateIndex = values.m_rateIndex;
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    values.m_recordLength = dialog.m_recordLength;
    values.m_triggerLevel = dialog.m_triggerLevel;
    values.m_delay = dialog.m_delay;
    values.m_holdTime = dialog.m_holdTime;
    values.m_erase = dialog.m_erase;
    values.m_location = dialog.m_location;
    values.m_triggerSource = dialog.m_triggerSource;
    values.m_triggerMode = dialog.m_triggerMode;
    values.m_rateIndex = dialog.m_rateIndex;
    return true;
}

} // namespace app
