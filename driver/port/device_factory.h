#pragma once
// Opens the port-access device that QVAPORT_DEVICE names: unset, empty or "emulator" for the
// emulated digitiser (its inputs from QVAPORT_EMULATOR), otherwise a ppdev path.

#include "port_device.h"

#include <memory>
#include <string>

namespace qvaport::port {

// Returns nothing when the device cannot be opened; `error` then names it and says why.
std::unique_ptr<PortDevice> openConfiguredDevice(std::string* error);

} // namespace qvaport::port
