#pragma once
// Shows the Channel Setup and Sweep Setup dialogs modally for the core's setup commands and
// carries the member values in and out.

#include "core/setup_dialogs.h"

class QWidget;

namespace core {
class AcquisitionCycle;
class SettingOperations;
struct ProgramState;
} // namespace core
namespace framework {
class ControlBars;
}
namespace framework::dialogs {
class MessagePresenter;
}

namespace app {

class QtSetupDialogRunner : public core::SetupDialogRunner {
public:
    // `parent` owns the dialogs while they are shown (may be null). `bars` gives the Channel
    // dialog's Cancel the sweep bar's rate list (may be null). `messages` receives validation
    // messages; null means the standard message box. None is owned; all must outlive the runner.
    QtSetupDialogRunner(QWidget* parent, core::ProgramState& state,
                        core::SettingOperations& operations, core::AcquisitionCycle& cycle,
                        framework::ControlBars* bars,
                        framework::dialogs::MessagePresenter* messages = nullptr);

    bool RunChannelSetup(core::ChannelSetupValues& values) override;
    bool RunSweepSetup(core::SweepSetupValues& values) override;

private:
    QWidget* parent_;
    core::ProgramState& state_;
    core::SettingOperations& operations_;
    core::AcquisitionCycle& cycle_;
    framework::ControlBars* bars_;
    framework::dialogs::MessagePresenter* messages_;
};

} // namespace app
