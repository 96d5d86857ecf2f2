// Start-up and shutdown of the application: the order of the steps, the port chosen on the
// command line, the device parameters by type code, and the exit.

#include "app_fixture.h"
#include "core/setting_operations.h"

#include <QtTest>

namespace {

// What was in place when the device description was asked for.
struct AtQvaconfig {
    // Stays false if start-up never asks for the description; the other fields then hold only
    // these defaults, so the test checks this one first.
    bool called = false;
    bool liveDocument = false;
    bool liveActive = false;
    QString caption;
    // A copy of the driver's call log, taken before the request is passed on, so the request
    // itself is not in it.
    std::vector<std::string> callsBefore;
};
// The watcher is installed as a plain function pointer and cannot carry state of its own, so what
// it sees and what it needs live in these three globals.
AtQvaconfig atQvaconfig;
// The watcher dereferences this unchecked, so it has to point at a rig whose application exists
// for as long as the watcher can be called.
apptest::AppRig* currentRig = nullptr;
const DeviceInfo* (*scriptedQvaconfig)(int32_t) = nullptr;

// Takes a snapshot of the application at the moment of the request, then hands the port to the
// scripted function and returns its answer, so start-up goes on as if unwatched.
const DeviceInfo* WatchedQvaconfig(int32_t port) {
    app::CQuivexApp& app = *currentRig->app;
    atQvaconfig.called = true;
    atQvaconfig.liveDocument = app.state().liveDocument != nullptr;
    atQvaconfig.liveActive = app.state().activeDocument == app.state().liveDocument;
    atQvaconfig.caption = app.frame() != nullptr ? app.frame()->windowTitle() : QString();
    atQvaconfig.callsBefore = currentRig->driver.calls;
    return scriptedQvaconfig(port);
}

} // namespace

// Each test builds its own rig, so the call log and the settings of one test don't reach the next.
// Whatever start-up is to read is put in place before Start().
class AppStartupTest : public QObject {
    Q_OBJECT

private slots:
    void startsInOrderAndSendsEverySetting() {
        apptest::AppRig rig;
        // Watch the step that asks for the device description.
        core::DriverApi api = rig.driver.Api();
        // Save the scripted entry before replacing it: the other way round the watcher would store
        // itself and call itself without end.
        scriptedQvaconfig = api.qvaconfig;
        api.qvaconfig = WatchedQvaconfig;
        currentRig = &rig;
        atQvaconfig = {};
        app::AppServices services;
        services.messages = &rig.messages;
        services.settings = &rig.settings;
        // Start() runs the application held by the rig, so the one built on the altered table has
        // to be in place first. The services still point at the rig's own messages and settings.
        rig.app = std::make_unique<app::CQuivexApp>(api, services);

        QVERIFY(rig.Start());
        currentRig = nullptr;

        // The frame and the live document come first, and nothing reached the driver before.
        QVERIFY(atQvaconfig.called);
        QVERIFY(atQvaconfig.liveDocument);
        QCOMPARE(atQvaconfig.caption, QStringLiteral("QUIVEX Windows Application - Live"));
        QVERIFY(atQvaconfig.callsBefore.empty());

        using Calls = std::vector<std::string>;
        // The whole log is compared, so an added, missing or moved call fails the test. The
        // repeated lines are expected: the sweep rate goes out twice, and channel 0 gets its
        // set_vport, set_chans and set_acdc before channel 1 gets the same three.
        const Calls expected{"qvaconfig(1)",    "startqva(1)",     "set_count(500)",
                             "set_sweep(12)",   "set_trig(0,0,0)", "set_trig(0,0,0)",
                             "set_trig(0,0,0)", "set_sweep(12)",   "set_vport(0,0)",
                             "set_chans(3)",    "set_acdc(0,0)",   "set_vport(1,0)",
                             "set_chans(3)",    "set_acdc(1,0)"};
        QCOMPARE(rig.driver.calls, expected);

        core::ProgramState& state = rig.state();
        QVERIFY(state.liveDocument != nullptr);
        QCOMPARE(state.activeDocument, state.liveDocument);
        QCOMPARE(state.liveDocument->Title(), std::string("Live"));
        QCOMPARE(state.liveDocument->channels[1].channel, int16_t{1});
        // Addresses are compared: the state points at the rig's own description, not at a copy.
        QCOMPARE(state.deviceInfo, &rig.device.info);
        // The status pane is the frame's pane 1.
        QCOMPARE(state.statusPane, &rig.frame().StatusModePane());
        // The rate list shows the per-division times after start-up's rate change.
        auto* rates = rig.sweepBar().Combo(125);
        QCOMPARE(rates->itemText(0), QStringLiteral("100.0 S"));
        QCOMPARE(rates->itemText(19), QStringLiteral(" 50.0 uS"));
        // The same index as in the set_sweep(12) calls above, so the list and the device agree.
        QCOMPARE(rates->currentIndex(), 12);
        QCOMPARE(rig.sweepBar().Edit(140)->text(), QStringLiteral("0"));
    }

    // The digit counts ports from one and the index from zero: "/3" gives 2. Without a usable
    // match the index stays 1, the same as for "/2".
    void choosesThePortFromTheCommandLine_data() {
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<int>("port");
        QTest::newRow("none") << "" << 1;
        QTest::newRow("/1") << "/1" << 0;
        QTest::newRow("/3") << "/3" << 2;
        QTest::newRow("/4 ignored") << "/4" << 1;
        QTest::newRow("last wins") << "/1 /3" << 2;
        QTest::newRow("inside a path") << "/home/user/2/data" << 1;
        QTest::newRow("no slash") << "3" << 1;
        QTest::newRow("slash at the end") << "/2 /" << 1;
        // The whole command line is scanned, not whole arguments: a "/" and its digit select
        // wherever they stand, whatever follows or comes before.
        QTest::newRow("digit after the match") << "/12" << 0;
        QTest::newRow("text before the slash") << "x/1" << 0;
        QTest::newRow("text after the digit") << "/3x" << 2;
        QTest::newRow("/0 ignored") << "/0" << 1;
        QTest::newRow("slash before the slash") << "//3" << 2;
        QTest::newRow("last in one argument") << "/3/1" << 0;
        QTest::newRow("one argument's slash, the next one's digit") << "a/ 2" << 1;
    }
    void choosesThePortFromTheCommandLine() {
        QFETCH(QString, commandLine);
        QFETCH(int, port);
        apptest::AppRig rig;
        QVERIFY(rig.Start(commandLine.toStdString()));
        QCOMPARE(rig.state().portIndex, port);
        const std::string p = std::to_string(port);
        // Both calls have to carry the chosen port, so the library is started on the same port
        // that was described.
        QCOMPARE(rig.driver.calls.at(0), "qvaconfig(" + p + ")");
        QCOMPARE(rig.driver.calls.at(1), "startqva(" + p + ")");
    }

    // The fastest rate label follows the two-channel factor: 50.0 uS at factor 1 becomes 100.0 uS
    // at factor 2.
    void setsTheDeviceParametersFromTheTypeCode_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("family");
        QTest::addColumn<int>("deviceType");
        QTest::addColumn<int>("fullScaleCounts");
        QTest::addColumn<int>("twoChannelFactor");
        QTest::addColumn<QString>("firstVdivLabel");
        QTest::addColumn<QString>("fastestRateLabel");
        QTest::newRow("1") << 1 << 0 << 1 << 256 << 1 << "10  V/Div"
                           << " 50.0 uS";
        QTest::newRow("200") << 200 << 200 << 200 << 4096 << 1 << "   30 V FS"
                             << " 50.0 uS";
        QTest::newRow("212") << 212 << 212 << 212 << 4096 << 2 << "   30 V FS"
                             << "100.0 uS";
        QTest::newRow("216") << 216 << 216 << 216 << 65536 << 2 << "   30 V FS"
                             << "100.0 uS";
        // This and the unknown code below get the same numbers as type 1 but keep the "V FS"
        // labels, so the labels can't be derived from the family or type in the state.
        QTest::newRow("unusable port") << -1 << 0 << 1 << 256 << 1 << "   30 V FS"
                                       << " 50.0 uS";
        QTest::newRow("unknown") << 7 << 0 << 1 << 256 << 1 << "   30 V FS"
                                 << " 50.0 uS";
    }
    void setsTheDeviceParametersFromTheTypeCode() {
        QFETCH(int, type);
        QFETCH(int, family);
        QFETCH(int, deviceType);
        QFETCH(int, fullScaleCounts);
        QFETCH(int, twoChannelFactor);
        QFETCH(QString, firstVdivLabel);
        QFETCH(QString, fastestRateLabel);
        apptest::AppRig rig;
        // Set before Start(), because the type code is read during start-up.
        rig.device.info.dev_type = static_cast<int16_t>(type);
        QVERIFY(rig.Start());
        const core::ProgramState& state = rig.state();
        QCOMPARE(state.deviceFamily, int16_t(family));
        QCOMPARE(state.deviceType, deviceType);
        QCOMPARE(state.fullScaleCounts, fullScaleCounts);
        QCOMPARE(state.twoChannelFactor, int16_t(twoChannelFactor));
        // Control ids are unique only within a bar: the sweep bar has a 135 of its own, so the
        // lookup has to go through the channel bar.
        for (const int id : {134, 135}) {
            QCOMPARE(rig.channelBar().Combo(id)->itemText(0), firstVdivLabel);
        }
        QCOMPARE(rig.sweepBar().Combo(125)->itemText(19), fastestRateLabel);
    }

    void startsWithTheDevicesChannelCountOnly() {
        apptest::AppRig rig;
        rig.device.info.chan_info = 0x0901; // one channel
        QVERIFY(rig.Start());
        QCOMPARE(rig.driver.Count("set_vport"), 1);
        // The open text matches any coupling value for channel 0, since Count() accepts the
        // beginning of a logged call.
        QCOMPARE(rig.driver.Count("set_acdc(0"), 1);
        QCOMPARE(rig.driver.Count("set_acdc(1"), 0);
    }

    void exitStopsTheLibraryAndReturnsZero() {
        apptest::AppRig rig;
        QVERIFY(rig.Start());
        // One tick arms a capture, so the exit below happens in the middle of a sweep; the next
        // check confirms it.
        rig.frame().OnAcquisitionTimer(); // a sweep is being captured
        QCOMPARE(rig.driver.Count("trigcapdly"), 1);
        rig.frame().close();
        QCOMPARE(rig.app->ExitInstance(), 0);
        // Exactly one call, although the window was closed before ExitInstance().
        QCOMPARE(rig.driver.Count("endqva"), 1);
        // Both timers have to be stopped, or a later tick would run against a library that has
        // already ended.
        QVERIFY(!rig.frame().AcquisitionTimer().isActive());
        QVERIFY(!rig.frame().SecondTimer().isActive());
    }

    void keepsTheRecentFileListOfFourFromTheSettings() {
        apptest::AppRig rig;
        // Five entries are stored before Start() reads them; the list keeps the first four in
        // order and drops "/logs/f5".
        rig.settings.beginGroup("Recent File List");
        for (int i = 1; i <= 5; ++i) {
            rig.settings.setValue(QStringLiteral("File%1").arg(i),
                                  QStringLiteral("/logs/f%1").arg(i));
        }
        rig.settings.endGroup();
        QVERIFY(rig.Start());
        QCOMPARE(rig.app->recentFiles().Entries(),
                 (QStringList{"/logs/f1", "/logs/f2", "/logs/f3", "/logs/f4"}));
    }

    void templatesCarryTheirDocumentStrings() {
        apptest::AppRig rig;
        QVERIFY(rig.Start());
        QCOMPARE(rig.app->LiveScopeTemplate()->ResourceId(), 3);
        QCOMPARE(rig.app->LiveScopeTemplate()->Strings().newName, std::string("QUIVEX Document"));
        QCOMPARE(rig.app->SpectrumTemplate()->Strings().newName, std::string());
        const auto& config = rig.app->ConfigurationTemplate()->Strings();
        QCOMPARE(config.filterName, std::string("Configuration (*.cfg)"));
        // The extension includes its dot, while the filter name carries the full pattern.
        QCOMPARE(config.filterExtension, std::string(".cfg"));
    }
};

// The generated main creates the QApplication that the frame and its bars need. The moc include
// has to follow because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(AppStartupTest)
#include "app_startup_test.moc"
