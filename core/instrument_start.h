#pragma once
// Bringing the instrument up, the same in the windowed program and the capture tool: the
// device description, the device parameters from its type code, the library's start, then
// every setting of the live document to the digitiser. What else a program does around it (its
// window, its configuration file) stays with that program.

#include "core/driver_api.h"
#include "core/program_state.h"
#include "core/setting_operations.h"

#include <cstdint>

namespace core {

// qvaconfig(portIndex); the device parameters from the type code, with the bars' labels
// refilled where the device has labels of its own (operations without bars touch none);
// startqva(portIndex); then ApplyLiveSettings. A device that cannot be opened ends the process
// in startqva (the driver library does so, with status 1 and a line on stderr).
void StartInstrument(ProgramState& state, const DriverApi& driver, SettingOperations& operations,
                     int32_t portIndex);

// Every setting of the live document to the digitiser: the sweep's, then each channel's for
// the channels the device has (at most the document's two). The live document is made the
// active one first, so the setting operations pass their live guard. Without a live document
// or a device description nothing is sent.
void ApplyLiveSettings(ProgramState& state, SettingOperations& operations);

} // namespace core
