// SIGTERM, SIGINT and SIGHUP close the program through its normal close path: in process (the
// handler reaches the user-interface thread; an open modal dialog is cancelled and every loop
// ends), and through the built program on the emulated digitiser (exit 0, the library stopped).

#include "app/close_signals.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <csignal>
#include <sys/types.h>
#include <signal.h>

namespace {

void AddSignalRows() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGHUP") << SIGHUP;
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class AppCloseSignalsTest : public QObject {
    Q_OBJECT
private slots:
    void signalRunsTheCloseOnTheUiThread_data() { AddSignalRows(); }
    void signalRunsTheCloseOnTheUiThread() {
        QFETCH(int, signal);
        int closes = 0;
        Qt::HANDLE closeThread = nullptr;
        {
            app::CloseSignals closeSignals([&] {
                ++closes;
                closeThread = QThread::currentThreadId();
            });
            QVERIFY(closeSignals.installed());
            std::raise(signal); // the default action would end this test
            QTRY_COMPARE(closes, 1);
            QCOMPARE(closeThread, QThread::currentThreadId());
            // Two signals before the loop runs make one close, not a stale second one later.
            std::raise(signal);
            std::raise(signal);
            QTRY_COMPARE(closes, 2);
            QTest::qWait(50);
            QCOMPARE(closes, 2);
        }
        // Uninstalled: the handlers are back to their defaults.
        struct sigaction current {};
        sigaction(signal, nullptr, &current);
        QVERIFY(current.sa_handler == SIG_DFL);
    }

    void signalCancelsAModalDialogAndEndsEveryLoop() {
        app::CloseSignals closeSignals(app::EndEventLoops);
        int dialogResult = -1;
        int rejections = 0;
        bool dialogShownAfter = true;
        bool timedOut = false;
        QTimer::singleShot(0, [&] {
            QDialog dialog;
            connect(&dialog, &QDialog::rejected, [&] { ++rejections; });
            QTimer::singleShot(50, [] { std::raise(SIGTERM); });
            dialogResult = dialog.exec();
            dialogShownAfter = dialog.isVisible();
        });
        // Only reached when the main loop did not end.
        QTimer::singleShot(5000, [&] {
            timedOut = true;
            QCoreApplication::exit(1);
        });
        const int loopResult = QCoreApplication::exec();
        QVERIFY(!timedOut);
        QCOMPARE(loopResult, 0);
        // Cancelled through its own path, not merely abandoned by its loop.
        QCOMPARE(dialogResult, int(QDialog::Rejected));
        QCOMPARE(rejections, 1);
        QVERIFY(!dialogShownAfter);
    }

    void programEndsCleanlyOnSignal_data() { AddSignalRows(); }
    void programEndsCleanlyOnSignal() {
        QFETCH(int, signal);
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QString calls = home.filePath(QStringLiteral("calls"));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        environment.remove(QStringLiteral("QVAPORT_DEVICE"));
        environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(QUIVEX_LIBRARY_CALLS_SHIM));
        environment.insert(QStringLiteral("QUIVEX_LIBRARY_CALLS_FILE"), calls);
        // Under AddressSanitizer the shim is loaded before its runtime.
        environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("verify_asan_link_order=0"));
        QProcess program;
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(home.path());
        program.start(QStringLiteral(QUIVEX_PROGRAM), {});
        QVERIFY(program.waitForStarted(5000));
        // The first arm comes from the acquisition timer, so the event loop is running.
        QTRY_VERIFY_WITH_TIMEOUT(ReadAll(calls).contains("armed"), 15000);
        QVERIFY(!ReadAll(calls).contains("endqva"));
        QCOMPARE(::kill(static_cast<pid_t>(program.processId()), signal), 0);
        QVERIFY2(program.waitForFinished(10000), "the program did not end on the signal");
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(ReadAll(calls), QByteArray("armed\nendqva\n"));
    }
};

QTEST_MAIN(AppCloseSignalsTest)
#include "app_close_signals_test.moc"
