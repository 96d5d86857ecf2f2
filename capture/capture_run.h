#pragma once
// One unattended capture: the checks before the digitiser is started, start-up, the
// configuration, the acquisition cycle at the windowed program's cadence until the sweeps or
// seconds asked for are done or a signal asks to stop, and the end.

#include "capture/capture_options.h"
#include "core/driver_api.h"

namespace capture {

// Returns the exit status (exit_status.h). Messages go to stderr, the summary to stdout.
int RunCapture(const Options& options, const core::DriverApi& driver);

} // namespace capture
