// End to end: the program over the real driver library and its emulated digitiser. Sweeps
// arrive through the program's own timers, one is logged from the Log button, and File Open
// replays it in a scope window of its own.

#include "app/command_ids.h"
#include "app/main_frame.h"
#include "app/quivex_app.h"
#include "core/quivex_doc.h"
#include "core/real_driver.h"
#include "display/scope/quivex_view.h"
#include "framework/qt/dialog_bar.h"
#include "framework/qt/document_window.h"
#include "framework/service_doubles.h"

#include <QAbstractButton>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdlib>
#include <memory>

namespace {

// Pixels of `colour` inside the graticule of a scope view's window image.
int ColouredPixels(const display::CQuivexView& view, QRgb colour) {
    const QImage& image = view.WindowImage();
    int count = 0;
    for (int y = 61; y < 300 && y < image.height(); ++y) {
        for (int x = 61; x < 560 && x < image.width(); ++x) {
            count += image.pixel(x, y) == colour ? 1 : 0;
        }
    }
    return count;
}

} // namespace

class AppEndToEndTest : public QObject {
    Q_OBJECT

private slots:
    void logsASweepAndReplaysIt() {
        unsetenv("QVAPORT_DEVICE");
        setenv("QVAPORT_EMULATOR", "ch1=sine:50:10,ch2=triangle:25:4", 1);
        QTemporaryDir dir;
        QSettings settings(dir.filePath("settings.ini"), QSettings::IniFormat);
        framework::ScriptedMessageBox messages;
        framework::ScriptedFilePrompt files;
        framework::RecordingHelp help;
        app::AppServices services;
        services.messages = &messages;
        services.filePrompt = &files;
        services.help = &help;
        services.settings = &settings;
        auto quivex = std::make_unique<app::CQuivexApp>(core::realDriver(), services);
        QVERIFY(quivex->InitInstance(""));
        app::CMainFrame& frame = *quivex->frame();
        core::ProgramState& state = quivex->state();
        core::CQuivexDoc* live = state.liveDocument;
        QVERIFY(live != nullptr);
        frame.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&frame));

        // Sweeps arrive: 10 ms/div, 500 samples, a 50 Hz sine of 10 V on channel 1.
        QTRY_VERIFY_WITH_TIMEOUT(state.liveMeasurements[0].vrms > 6.5f, 20000);
        QVERIFY(std::abs(state.liveMeasurements[0].frequency - 50.0f) < 1.0f);

        // Log one sweep to a name in the test's folder, then stop logging.
        const std::string base = dir.filePath("run00000").toStdString();
        files.answers.push_back(base);
        frame.OnCommand(app::cmd::kLogSave);
        frame.SweepBar().Button(app::cmd::kLog)->click();
        const QString logPath = dir.filePath("run00000.000");
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(logPath), 20000);
        frame.SweepBar().Button(app::cmd::kLog)->click();
        QVERIFY(!quivex->logSink()->LoggingOn());

        // Replay it with File Open.
        files.answers.push_back(logPath.toStdString());
        frame.OnCommand(app::cmd::kFileOpen);
        QCOMPARE(frame.Documents().size(), std::size_t{2});
        framework::DocumentWindow* window = frame.ActiveDocumentWindow();
        QVERIFY(window != nullptr);
        auto& replayed = static_cast<core::CQuivexDoc&>(window->document());
        QVERIFY(&replayed != live);
        QCOMPARE(replayed.isLive, int16_t{0});
        QCOMPARE(replayed.Title(), std::string("run00000.000"));
        QCOMPARE(replayed.sweep.recordLength, 500);
        QCOMPARE(replayed.sweep.rateIndex, int16_t{12});
        QCOMPARE(replayed.samplesRead[0], 500);
        const core::Measurements& logged = replayed.loggedMeasurements[0];
        QVERIFY(std::abs(logged.vrms - 7.07f) < 0.3f);
        QVERIFY(std::abs(logged.frequency - 50.0f) < 1.0f);
        QVERIFY(replayed.loggedMeasurements[1].vpp > 6.0f);

        // The replay window is a scope view; taking the focus, it draws both logged traces.
        // Sweeps of the live document never reach it.
        auto* view = dynamic_cast<display::CQuivexView*>(window->view());
        QVERIFY(view != nullptr);
        const std::vector<int16_t> samples = replayed.sampleBuffers[0];
        QTRY_VERIFY_WITH_TIMEOUT(ColouredPixels(*view, qRgb(0, 0, 255)) > 200, 5000);
        QVERIFY(ColouredPixels(*view, qRgb(255, 0, 0)) > 200);
        QTest::qWait(400);
        QCOMPARE(replayed.sampleBuffers[0], samples);
        QCOMPARE(replayed.samplesRead[0], 500);

        quivex->frame()->close();
        QCOMPARE(quivex->ExitInstance(), 0);
    }
};

QTEST_MAIN(AppEndToEndTest)
#include "app_e2e_test.moc"
