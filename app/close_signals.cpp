/*
 * Turns termination signals into an ordinary callback on the Qt event loop by way of a
 * non-blocking pipe. The handler writes a byte, the notifier sees the read end become readable,
 * and OnReadable empties the pipe and runs the callback. The pipe ends are process-wide, so the
 * first instance owns them and a later one stays inert until that owner is destroyed.
 * EndEventLoops stands apart and unwinds nested modal loops.
 */
#include "app/close_signals.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QWidget>

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace app {

namespace {

constexpr std::array kSignals{SIGTERM, SIGINT, SIGHUP};

// The pipe's write end, the only thing the handler touches. One set of handlers per process.
volatile std::sig_atomic_t writeEnd = -1;
int readEnd = -1;

extern "C" void OnCloseSignal(int) {
    // write() may change errno, which the interrupted code might be about to read.
    const int savedErrno = errno;
    const char byte = 1;
    // A full pipe already holds a pending close, so a failed write loses nothing.
    [[maybe_unused]] const ssize_t written = ::write(writeEnd, &byte, 1);
    errno = savedErrno;
}

} // namespace

CloseSignals::CloseSignals(std::function<void()> close, QObject* parent)
    : QObject(parent), close_(std::move(close)) {
    if (writeEnd >= 0) {
        return; // another instance holds the handlers
    }
    int fds[2];
    // O_NONBLOCK keeps the handler from stalling on a full pipe and lets the read loop in
    // OnReadable end once the pipe is empty.
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
        return;
    }
    // Both ends are stored before the handlers go in, so a signal arriving at once finds a valid
    // descriptor.
    readEnd = fds[0];
    writeEnd = fds[1];
    struct sigaction action {};
    action.sa_handler = OnCloseSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kSignals) {
        ::sigaction(signal, &action, nullptr);
    }
    notifier_ = new QSocketNotifier(readEnd, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &CloseSignals::OnReadable);
}

CloseSignals::~CloseSignals() {
    // An instance that installed nothing must leave the owner's handlers and pipe alone.
    if (notifier_ == nullptr) {
        return;
    }
    // The default actions come back before the pipe is closed, so a late signal does not write to
    // a closed descriptor.
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (const int signal : kSignals) {
        ::sigaction(signal, &action, nullptr);
    }
    ::close(writeEnd);
    ::close(readEnd);
    writeEnd = -1;
    readEnd = -1;
}

void CloseSignals::OnReadable() {
    std::array<char, 64> bytes{};
    bool received = false;
    // Three signals that arrive together leave three bytes, which this loop takes in one go, so
    // the callback runs once.
    while (::read(readEnd, bytes.data(), bytes.size()) > 0) {
        received = true;
    }
    if (received && close_) {
        close_();
    }
}

void EndEventLoops() {
    for (QWidget* modal = QApplication::activeModalWidget(); modal != nullptr;) {
        modal->close();
        QWidget* next = QApplication::activeModalWidget();
        // The same widget still on top means close() was ignored, so it is hidden instead. If even
        // that leaves it active, the loop stops rather than spin forever.
        if (next == modal) {
            modal->hide(); // it refused to close
            next = QApplication::activeModalWidget();
            if (next == modal) {
                break;
            }
        }
        modal = next;
    }
    QCoreApplication::exit(0);
}

} // namespace app
