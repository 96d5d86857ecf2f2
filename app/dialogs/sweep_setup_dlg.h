#pragma once
// The Sweep Setup dialog: rate, record length, trigger, delay, hold time, ERASE and display
// location. Its members are the core's SweepSetupValues, which the setup command fills before
// and applies after OK. Run/Pause and Single Sweep act at once while the dialog stays open; the
// location buttons move only the dialog's own location value.

#include "core/location_steps.h"
#include "core/setup_dialogs.h"
#include "framework/dialogs/template_dialog.h"

namespace core {
class AcquisitionCycle;
class SettingOperations;
struct ProgramState;
} // namespace core

namespace app {

class CSweepSetupDlg : public framework::dialogs::TemplateDialog, public core::SweepSetupValues {
public:
    static constexpr int kRateList = 101;
    static constexpr int kTriggerLevelEdit = 110;
    static constexpr int kDelayEdit = 111;
    static constexpr int kTriggerModeList = 112;
    static constexpr int kTriggerSourceList = 113;
    static constexpr int kHoldTimeEdit = 117;
    static constexpr int kRecordLengthEdit = 120;
    static constexpr int kSingleSweepButton = 123;
    static constexpr int kRunPauseButton = 124;
    static constexpr int kEraseCheck = 136;
    static constexpr int kLeftButton = 138;  // "<-"
    static constexpr int kRightButton = 139; // "->"
    static constexpr int kLocationEdit = 140;
    static constexpr int kRightTenButton = 141; // "->>"
    static constexpr int kLeftTenButton = 142;  // "<<-"

    // `state` gives the active document's record length for the location buttons; `cycle`
    // runs the run-state commands.
    CSweepSetupDlg(core::ProgramState& state, core::SettingOperations& operations,
                   core::AcquisitionCycle& cycle, QWidget* parent = nullptr);

protected:
    void Opening() override;
    void OnOk() override;

private:
    // A location button: the dialog's own location, in the active document's record (none
    // without a document).
    void MoveLocation(core::LocationStep step);

    core::ProgramState& state_;
    core::SettingOperations& operations_;
    core::AcquisitionCycle& cycle_;
};

} // namespace app
