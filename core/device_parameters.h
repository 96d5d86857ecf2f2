#pragma once
// The device parameters that follow from the digitiser's type code.

#include "core/program_state.h"

namespace core {

// Sets the conversion, family, type, full-scale counts and two-channel factor of the program
// state from `dev_type`. Returns whether the bars show the device's own labels.
bool SetDeviceParameters(ProgramState& state, int dev_type);

} // namespace core
