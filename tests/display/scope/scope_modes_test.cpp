// What the scope view shows for the channel settings: Invert and ADD traces, the voltage a Y
// cursor reads on any position, probe and mode, the readings after Channel Setup, and a
// replayed document that redraws at once, since no data update will ever come for it.

#include "core/run_state.h"
#include "core/setup_commands.h"
#include "display/scope/quivex_view.h"
#include "framework/qt/painter_surface.h"
#include "scope_rig.h"

#include <QImage>
#include <QtTest>

using namespace scopetest;

namespace {

// The row a trace of `position` would have for `sample` before clamping, on the type-1 device.
int RawRow(int sample, int position) {
    return 240 - position - (sample + 128) * 120 / 128;
}

class ScriptedChannelSetup : public core::SetupDialogRunner {
public:
    std::function<void(core::ChannelSetupValues&)> change;
    bool RunChannelSetup(core::ChannelSetupValues& v) override {
        change(v);
        return true;
    }
    bool RunSweepSetup(core::SweepSetupValues&) override { return false; }
};

int Pixels(const QImage& image, QRgb colour) {
    int n = 0;
    for (int y = 61; y < 300; ++y) {
        for (int x = 61; x < 560; ++x) {
            n += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF) ? 1 : 0;
        }
    }
    return n;
}

// A document that is not live, with a record of both channels and its view shown.
struct Replay {
    ScopeRig& rig;
    std::unique_ptr<core::CQuivexDoc> document = rig.core.NewDocument();
    std::unique_ptr<display::CQuivexView> view;

    explicit Replay(ScopeRig& r) : rig(r) {
        for (std::size_t i = 0; i < 500; ++i) {
            document->sampleBuffers[0][i] = static_cast<int16_t>(static_cast<int>(i % 100) - 50);
            document->sampleBuffers[1][i] = static_cast<int16_t>(40 - static_cast<int>(i % 80));
        }
        document->samplesRead = {500, 500};
        view =
            std::make_unique<display::CQuivexView>(*document, rig.services, rig.runSweepViewDialog);
        view->resize(720, 520);
        view->show();
        view->OnInitialUpdate();
        view->OnUpdate(*document, core::kHintRedraw); // as the focus gives it
    }
    ~Replay() { view.reset(); }
};

} // namespace

class ScopeModesTest : public QObject {
    Q_OBJECT

private slots:
    // Invert mirrors the trace about its zero row (120 - position), then clamps; the other
    // channel is drawn as before.
    void invertMirrorsAboutTheZeroRow() {
        ScopeRig rig;
        rig.Fill([](int i) { return i % 200 - 100; }, [](int i) { return 60 - i % 90; });
        rig.live.channels[0].mode = 2;
        rig.live.channels[0].position = 20;
        rig.live.channels[1].position = -35;
        const RecordingSurface s = rig.SweepTo(500);
        const std::vector<Point> blue = PointsOf(TraceSegments(s, kBlue));
        const std::vector<Point> red = PointsOf(TraceSegments(s, kRed));
        QCOMPARE(blue.size(), std::size_t{500});
        QCOMPARE(red.size(), std::size_t{500});
        for (int j = 0; j < 500; ++j) {
            const int sample0 = j % 200 - 100;
            const int mirrored = std::clamp(2 * (120 - 20) - RawRow(sample0, 20), 0, 240);
            QCOMPARE(blue[static_cast<std::size_t>(j)], (Point{kLeft + j, kTop + mirrored}));
            QCOMPARE(red[static_cast<std::size_t>(j)],
                     (Point{kLeft + j, kTop + Row(60 - j % 90, -35)}));
        }
    }

    // ADD: the volts of both channels, summed, drawn at channel 2's V/div, probe and position.
    // Channel 1 at 1500 mV full scale and X10 has five times the volts per count of channel 2
    // at 3000 mV and X1, so the sum is 5 x sample 1 + sample 2 counts of channel 2.
    void addDrawsTheSumAtThisChannelsScale() {
        ScopeRig rig;
        rig.Fill([](int i) { return i % 60 - 30; }, [](int i) { return 50 - i % 100; });
        core::ChannelSettings& ch1 = rig.live.channels[0];
        core::ChannelSettings& ch2 = rig.live.channels[1];
        ch1.vdivIndex = 4;
        ch1.probeIndex = 1;
        ch1.position = 15;
        ch2.vdivIndex = 3;
        ch2.mode = 3;
        ch2.position = -30;
        ch2.offsetVolts = 2.0f; // a reading offset: not part of the picture
        const RecordingSurface s = rig.SweepTo(500);
        const std::vector<Point> red = PointsOf(TraceSegments(s, kRed));
        const std::vector<Point> blue = PointsOf(TraceSegments(s, kBlue));
        QCOMPARE(red.size(), std::size_t{500});
        bool clamped = false;
        for (int j = 0; j < 500; ++j) {
            const int counts = 5 * (j % 60 - 30) + (50 - j % 100);
            const int row = std::clamp(RawRow(counts, -30), 0, 240);
            clamped = clamped || row == 0 || row == 240;
            QCOMPARE(red[static_cast<std::size_t>(j)], (Point{kLeft + j, kTop + row}));
            QCOMPARE(blue[static_cast<std::size_t>(j)],
                     (Point{kLeft + j, kTop + Row(j % 60 - 30, 15)}));
        }
        QVERIFY(clamped); // the sum leaves the graticule and is held at its edges
    }

    // The voltage of a Y cursor: rows above the channel's zero row, times probe and full scale
    // over 120 000, negated on an inverted channel; the offset takes no part. The other
    // channel's settings are different, so that a reading with the wrong channel shows.
    void cursorVoltageFollowsTheRowsAsDrawn_data() {
        QTest::addColumn<int>("channel");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("probeIndex");
        QTest::addColumn<int>("vdivIndex");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("row");
        QTest::addColumn<double>("volts");
        QTest::addColumn<QString>("pane");
        // 50 rows x 10 x 1500 mV / 120 000 = 6.25 V
        QTest::newRow("raised, X10") << 0 << 20 << 1 << 4 << 1 << 50 << 6.25 << "   6.250 V";
        // -50 rows x 20 x 150 mV / 120 000
        QTest::newRow("lowered, X20, below zero")
            << 0 << -30 << 2 << 7 << 1 << 200 << -1.25 << "  -1.250 V";
        QTest::newRow("inverted") << 0 << 20 << 1 << 4 << 2 << 50 << -6.25 << "  -6.250 V";
        QTest::newRow("inverted below zero")
            << 0 << -30 << 2 << 7 << 2 << 200 << 1.25 << "   1.250 V";
        QTest::newRow("ADD reads as drawn") << 0 << 20 << 1 << 4 << 3 << 50 << 6.25 << "   6.250 V";
        // 220 rows x 1000 x 30 000 mV / 120 000: beyond 32-bit products
        QTest::newRow("X1000 at the bottom limit")
            << 0 << -100 << 5 << 0 << 1 << 0 << 55000.0 << "  55.000 kV";
        QTest::newRow("channel 2") << 1 << 40 << 3 << 5 << 1 << 10 << 35.0 << "  35.000 V";
        QTest::newRow("channel 2 inverted")
            << 1 << 40 << 3 << 5 << 2 << 10 << -35.0 << " -35.000 V";
    }
    void cursorVoltageFollowsTheRowsAsDrawn() {
        QFETCH(int, channel);
        QFETCH(int, position);
        QFETCH(int, probeIndex);
        QFETCH(int, vdivIndex);
        QFETCH(int, mode);
        QFETCH(int, row);
        QFETCH(double, volts);
        QFETCH(QString, pane);
        ScopeRig rig;
        for (core::ChannelSettings& c : rig.live.channels) { // the other channel: different
            c.position = -77;
            c.probeIndex = 4;
            c.vdivIndex = 1;
            c.offsetVolts = -3.5f;
        }
        core::ChannelSettings& c = rig.live.channels[static_cast<std::size_t>(channel)];
        c.position = static_cast<int16_t>(position);
        c.probeIndex = static_cast<int16_t>(probeIndex);
        c.vdivIndex = static_cast<int16_t>(vdivIndex);
        c.mode = static_cast<int16_t>(mode);
        c.offsetVolts = 2.5f;
        rig.core.state.selectedChannel = static_cast<int16_t>(channel);
        rig.picture().cursors.SetCursorFromPixel(0, 10, row);
        rig.picture().cursors.ShowCursorStatus(0);
        QCOMPARE(
            static_cast<double>(rig.fields().cursorVolts[static_cast<std::size_t>(channel)][0]),
            volts);
        QCOMPARE(QString::fromStdString(rig.panes[1]), pane);
    }

    // Channel Setup with a new position and probe: the cursor readings of both channels follow
    // at once, and the other channel's show when it is selected.
    void channelSetupRefreshesTheCursorReadings() {
        ScopeRig rig;
        core::ProgramState& state = rig.core.state;
        display::ScopeCursors& cursors = rig.picture().cursors;
        cursors.SetCursorFromPixel(0, 100, 50);
        state.selectedChannel = 1;
        cursors.SetCursorFromPixel(0, 100, 90);
        state.selectedChannel = 0;
        cursors.ShowCursorStatus(0);
        QCOMPARE(rig.panes[1], std::string("  17.500 V"));

        ScriptedChannelSetup dialogs;
        core::SetupCommands commands(state, rig.core.ops, dialogs);
        dialogs.change = [](core::ChannelSetupValues& v) {
            v.m_position = 20;
            v.m_probeIndex = 1; // X10
        };
        commands.OnSetupChannel(0);
        QCOMPARE(rig.panes[1], std::string(" 125.000 V")); // 50 rows x 10 x 0.25 V
        dialogs.change = [](core::ChannelSetupValues& v) { v.m_position = -40; };
        commands.OnSetupChannel(1);
        state.selectedChannel = 1;
        rig.view->RefreshCursorReadouts();                 // what selecting channel 2 does
        QCOMPARE(rig.panes[1], std::string("  17.500 V")); // (120 + 40 - 90) x 0.25 V
    }

    // A replayed document: a new position from Channel Setup moves its trace and cursor reading
    // at once, on screen and on paper.
    void channelSetupOnAReplayRedrawsItAtOnce() {
        ScopeRig rig;
        Replay replay(rig);
        core::ProgramState& state = rig.core.state;
        state.activeDocument = replay.document.get();
        replay.view->Picture().cursors.SetCursorFromPixel(0, 100, 50);
        ScriptedChannelSetup dialogs;
        core::SetupCommands commands(state, rig.core.ops, dialogs);
        dialogs.change = [](core::ChannelSetupValues& v) { v.m_position = 60; };
        commands.OnSetupChannel(0);
        QCOMPARE(replay.document->channels[0].position, int16_t{60});
        QCOMPARE(rig.panes[1], std::string("   2.500 V")); // (120 - 60 - 50) x 0.25 V
        QCOMPARE(replay.view->Fields().redrawPending, 0);
        const QImage& image = replay.view->WindowImage();
        // Sample 10 (-40) lies on row 240 - 60 - 82 = 98 now, no longer on 158.
        QCOMPARE(image.pixel(60 + 10, 60 + 98) & 0xFFFFFF, 0x0000FFu);
        QCOMPARE(image.pixel(60 + 10, 60 + 158) & 0xFFFFFF, 0xFFFFFFu);
        QVERIFY(Pixels(image, 0xFF0000) > 200);
    }

    // Y on a replayed document draws the other figure at once; a print then shows it too.
    void modeChangeOnAReplayRedrawsAtOnce() {
        ScopeRig rig;
        Replay replay(rig);
        const QImage& image = replay.view->WindowImage();
        QVERIFY(Pixels(image, 0x0000FF) > 200);
        QVERIFY(Pixels(image, 0xFF0000) > 200);
        QTest::keyClick(replay.view.get(), Qt::Key_Y);
        QCOMPARE(replay.view->Fields().xyMode, int16_t{1});
        QCOMPARE(replay.view->Fields().redrawPending, 0);
        QVERIFY(Pixels(image, 0x0000FF) > 100); // the X-Y figure, in channel 1's colour
        QCOMPARE(Pixels(image, 0xFF0000), 0);

        QImage paper(2400, 3150, QImage::Format_RGB32);
        paper.fill(Qt::white);
        {
            framework::PainterSurface surface(paper);
            framework::PrintPage page{surface, 300, 300, {2400, 3150}, 1};
            replay.view->Picture().PrintPage(page);
        }
        int blue = 0;
        for (int y = 0; y < paper.height(); ++y) {
            for (int x = 0; x < paper.width(); ++x) {
                blue += (paper.pixel(x, y) & 0xFFFFFF) == 0x0000FF ? 1 : 0;
            }
        }
        QVERIFY(blue > 100);

        QTest::keyClick(replay.view.get(), Qt::Key_Y);
        QCOMPARE(replay.view->Fields().xyMode, int16_t{0});
        QVERIFY(Pixels(image, 0xFF0000) > 200);
    }
};

QTEST_MAIN(ScopeModesTest)
#include "scope_modes_test.moc"
