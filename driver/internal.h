#pragma once
// Hooks for tests and tools built against the library's static form. The shared library does
// not export them.

#include "library_state.h"

#include <functional>
#include <memory>
#include <string>

namespace qvaport::internal {

// Replaces how startqva opens the port-access device; an empty function restores the default
// (QVAPORT_DEVICE). The opener returns nothing and sets `error` when the device cannot be opened.
using DeviceOpener = std::function<std::unique_ptr<port::PortDevice>(std::string* error)>;
void setDeviceOpener(DeviceOpener opener);

// With the timer off, startqva starts no thread and tests drive Timerclk themselves.
void setTimerEnabled(bool enabled);

// Called on the timer thread after each tick's Timerclk with the monotonic time the tick was due
// at and the time the thread woke for it (ns), so a benchmark can see how late the real ticks
// come. Set it with the library stopped; nullptr removes it.
using TickObserver = void (*)(int64_t dueNs, int64_t wokeNs);
void setTickObserver(TickObserver observer);

// CPU time the timer thread has used so far, or -1 when it is not running.
int64_t timerThreadCpuNs();

// Puts every field back to its value at load. Only between tests, with the library stopped.
// The emulated digitiser is hardware and keeps its settings: see powerOffEmulator.
void resetState();

// Switches the process's emulated digitiser off, so that the next startqva on it finds a fresh
// one with nothing sent yet. Only between tests, with the library stopped.
void powerOffEmulator();

} // namespace qvaport::internal
