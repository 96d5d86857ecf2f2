#include "capture/stop_signals.h"

#include <atomic>
#include <csignal>

namespace capture {

namespace {

// Lock-free, so the handler may store it on whichever thread the signal arrives (the driver
// library's timer thread included).
std::atomic<int> stopSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void NoteStopSignal(int signal) {
    stopSignal.store(signal, std::memory_order_relaxed);
}

} // namespace

void InstallStopHandlers() {
    struct sigaction action {};
    action.sa_handler = NoteStopSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls go on; the one-shot reset lets a second Ctrl+C end a capture
    // that does not stop.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
}

int StopSignal() {
    return stopSignal.load(std::memory_order_relaxed);
}

} // namespace capture
