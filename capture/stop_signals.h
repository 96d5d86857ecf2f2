#pragma once
// Ctrl+C (SIGINT) and SIGTERM as a request to stop: the handler only notes the signal, and
// the capture loop ends after the step in progress. A second signal of either kind ends the
// process at once (each handler is reset when it runs); every file written is whole even
// then, since each one takes its name only when it is complete.

namespace capture {

// Installs the handlers; SIGPIPE is ignored, so that a closed output pipe fails a write
// instead of ending the process.
void InstallStopHandlers();

// The signal that asked to stop, or 0.
int StopSignal();

} // namespace capture
