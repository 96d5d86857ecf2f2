// The windowed program: the application object over the real driver library.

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
    QApplication::setOrganizationName(QStringLiteral("QUIVEX"));
    QApplication::setApplicationName(QStringLiteral("QUIVEX"));

    app::CQuivexApp quivex(core::realDriver());
    if (!quivex.InitInstance(commandLine)) {
        return 1;
    }
    QApplication::exec();
    return quivex.ExitInstance();
}
