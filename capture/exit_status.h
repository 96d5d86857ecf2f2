#pragma once
// The exit statuses of quivex-capture, as its manual page lists them.

namespace capture {

// The sweeps or seconds asked for were captured.
inline constexpr int kExitDone = 0;
// The port-access device cannot be opened: the driver library ends the process with it.
inline constexpr int kExitDevice = 1;
// Bad options, or a format that cannot hold the sweep's sample rate.
inline constexpr int kExitUsage = 2;
// The configuration file cannot be read or is malformed.
inline constexpr int kExitConfiguration = 3;
// The output folder or a sweep's file cannot be written.
inline constexpr int kExitOutput = 4;
// Fewer sweeps than --sweeps asked for were captured before --seconds ran out, or the
// digitiser does not answer (the capture gives up then, whatever was asked).
inline constexpr int kExitShort = 5;
// A run ended by a signal exits with 128 + the signal's number: 130 for SIGINT, 143 for SIGTERM.
inline constexpr int kExitSignalBase = 128;

} // namespace capture
