// The windowed program: the application object over the real driver library.

#include "app/app_identity.h"
#include "app/close_signals.h"
#include "app/main_frame.h"
#include "app/quivex_app.h"
#include "core/real_driver.h"

#include <QApplication>
#include <string>

int main(int argc, char** argv) {
    // The port is chosen from the command line as given, before Qt takes its own options.
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) {
            commandLine += ' ';
        }
        commandLine += argv[i];
    }
    QApplication application(argc, argv);
    app::SetApplicationIdentity();

    app::CQuivexApp quivex(core::realDriver());
    // Before the library starts, so that a signal from then on reaches the shutdown below.
    const app::CloseSignals closeSignals(app::EndEventLoops);
    if (!quivex.InitInstance(commandLine)) {
        return 1;
    }
    QApplication::exec();
    // A close signal left the loops with the frame still open: close it as File > Exit does,
    // which stops the timers and closes the documents.
    if (app::CMainFrame* frame = quivex.frame(); frame != nullptr && frame->isVisible()) {
        frame->close();
    }
    return quivex.ExitInstance();
}
