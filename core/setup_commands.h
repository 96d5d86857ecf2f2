#pragma once
// The Setup menu commands of a document: show a setup dialog for the active document and apply
// what changed. On a log document only the display position (channel) or location (sweep)
// is taken over; everything else needs the live document.

#include "core/program_state.h"
#include "core/setting_operations.h"
#include "core/setup_dialogs.h"

namespace core {

class SetupCommands {
public:
    SetupCommands(ProgramState& state, SettingOperations& operations, SetupDialogRunner& dialogs);

    void OnSetupChannel(int channel); // 0 or 1
    void OnSetupSweep();

private:
    ProgramState& state_;
    SettingOperations& operations_;
    SetupDialogRunner& dialogs_;
};

} // namespace core
