#pragma once
// SIGTERM, SIGINT and SIGHUP close the program the way File > Exit does, so the library is
// stopped and the port released. The handler only writes a byte to a pipe; the read end is
// watched on the user-interface thread, which runs the close there.

#include <QObject>
#include <functional>

class QSocketNotifier;
class QWidget;

namespace app {

class CloseSignals : public QObject {
    Q_OBJECT
public:
    // Installs the handlers; `close` runs on this object's thread, once for all the signals
    // that arrived since it last ran.
    explicit CloseSignals(std::function<void()> close, QObject* parent = nullptr);
    // Restores the default actions and closes the pipe.
    ~CloseSignals() override;
    CloseSignals(const CloseSignals&) = delete;
    CloseSignals& operator=(const CloseSignals&) = delete;

    // Whether the pipe and the handlers are in place.
    bool installed() const { return notifier_ != nullptr; }

private:
    void OnReadable();

    std::function<void()> close_;
    QSocketNotifier* notifier_ = nullptr;
};

// Cancels every open modal dialog and leaves all event loops, nested ones included, so each
// dialog's caller unwinds before the frame is closed after the main loop has returned.
void EndEventLoops();

} // namespace app
