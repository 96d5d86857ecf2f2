#pragma once
// Opens the port-access device that QVAPORT_DEVICE names: unset, empty or "emulator" for the
// emulated digitiser (its inputs from QVAPORT_EMULATOR), otherwise a ppdev path.

#include "emulator_bus.h"
#include "port_device.h"

#include <memory>
#include <string>

namespace qvaport::port {

// Returns nothing when the device cannot be opened; `error` then names it and says why.
std::unique_ptr<PortDevice> openConfiguredDevice(std::string* error);

// The emulated digitiser is powered on by the first open and stays on for the rest of the
// process, keeping what it was sent across closes and opens, as hardware keeps its settings
// while powered. A QVAPORT_EMULATOR that gives other inputs or options at an open is another
// digitiser: the one powered so far is switched off and the new one on.
std::shared_ptr<EmulatorBus> poweredEmulator(); // nothing while none is on
void powerOffEmulator(); // the next open powers on a fresh one; devices still open keep theirs

} // namespace qvaport::port
