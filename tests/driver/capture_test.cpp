// Captures against the emulated digitiser on a virtual clock: what comes out of read_samples
// is the configured signal, within one count.

#include "driver_fixture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <thread>

namespace qvaport::test {
namespace {

struct Sweep {
    std::vector<int16_t> ch1, ch2;
};

class Capture : public DriverFixture {
protected:
    void configure(const std::string& inputs, int rate, uint32_t count, int range1, int range2,
                   bool dc, int trigMode = 0, int trigLevel = 0, int trigSource = 0) {
        startEmulator(inputs);
        tick(5); // the ticks that only advance the delay counter
        set_count(count);
        set_sweep(rate);
        set_trig(trigMode, trigLevel, trigSource);
        set_vport(0, range1);
        set_vport(1, range2);
        set_acdc(0, dc);
        set_acdc(1, dc);
    }

    Sweep block(uint32_t count) {
        trigcapdly(0);
        for (int i = 0; i < 100000 && chk_trace() != 2; ++i) {
            clock->advance(100000);
        }
        Sweep s{std::vector<int16_t>(count), std::vector<int16_t>(count)};
        EXPECT_EQ(read_samples(s.ch1.data(), s.ch2.data(), count), count);
        return s;
    }

    // Streamed: drained by the timer every millisecond, read out every 55 ms as the program does.
    Sweep streamed(uint32_t count) {
        trigcapdly(0);
        Sweep s{std::vector<int16_t>(count), std::vector<int16_t>(count)};
        uint32_t filled = 0;
        for (int step = 0; step < 2000 && filled < count; ++step) {
            tick(55);
            EXPECT_GE(chk_trace(), 0);
            filled += read_samples(s.ch1.data() + filled, s.ch2.data() + filled, count - filled);
        }
        EXPECT_EQ(filled, count);
        return s;
    }
};

struct LevelCase {
    const char* inputs;
    int range1, range2;
    bool dc;
    int16_t want1, want2;
};

TEST_F(Capture, BlockDcLevelsOnEachRange) {
    const LevelCase cases[] = {
        {"ch1=dc:7.5,ch2=dc:-3", 0, 2, true, 32, -64},     // 0.234375 V and 46.875 mV a count
        {"ch1=dc:1,ch2=dc:-1", 3, 3, true, 43, -43},       // 42.67 rounds to 43
        {"ch1=dc:0.1,ch2=dc:0.0625", 7, 6, true, 85, 27},  // 50 mV/div: 1.17 mV a count
        {"ch1=dc:0.5,ch2=dc:-0.5", 7, 7, true, 127, -128}, // clipped at the converter's ends
        {"ch1=dc:5,ch2=dc:-12", 0, 0, false, 0, 0},        // AC coupling removes a DC input
    };
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(c.inputs);
        configure(c.inputs, 19, 200, c.range1, c.range2, c.dc);
        const Sweep s = block(200);
        for (int i = 0; i < 200; ++i) {
            ASSERT_EQ(s.ch1[i], c.want1) << i;
            ASSERT_EQ(s.ch2[i], c.want2) << i;
        }
        TearDown();
    }
}

double lsb(int range) {
    return 2.0 * std::array{30., 15., 6., 3., 1.5, .6, .3, .15}[range] / 256;
}

// One period of a 1 kHz sine, 1000 samples at 1 µs, triggered on its rising zero crossing.
TEST_F(Capture, TriggeredBlockFollowsASine) {
    configure("ch1=sine:1000:20,ch2=sine:1000:2:7", 19, 1000, 0, 3, false, 1, 0, 0);
    const Sweep s = block(1000);
    for (int i = 0; i < 1000; ++i) {
        const double phase = 2 * M_PI * i / 1000.0;
        ASSERT_NEAR(s.ch1[i], 20 * std::sin(phase) / lsb(0), 1.0) << i;
        // The offset of 7 V would clip channel 2 at 1 V/div; AC coupling keeps only the sine.
        ASSERT_NEAR(s.ch2[i], 2 * std::sin(phase) / lsb(3), 1.0) << i;
    }
    EXPECT_EQ(*std::max_element(s.ch1.begin(), s.ch1.end()), 85);
    EXPECT_EQ(*std::min_element(s.ch1.begin(), s.ch1.end()), -85);
}

TEST_F(Capture, FallingEdgeOnChannelTwoAtHalfScale) {
    // Level 50 % gives byte 191, sent as 184 (the low bits are not on the wire): 56 counts.
    configure("ch1=dc:0,ch2=triangle:500:25", 18, 500, 0, 0, true, 2, 50, 1);
    const Sweep s = block(500);
    EXPECT_NEAR(s.ch2[0], 56, 1);
    EXPECT_LT(s.ch2[10], s.ch2[0]);
}

TEST_F(Capture, BlockOfTheLargestSizeComesInOrder) {
    // A slow saw triggered at 0 V rises steadily through all 16384 samples.
    configure("ch1=saw:10:29,ch2=dc:0", 19, 16384, 0, 0, true, 1, 0, 0);
    const Sweep s = block(16384);
    for (int i = 0; i < 16384; ++i) {
        ASSERT_NEAR(s.ch1[i], 29 * 2 * 10 * i * 1e-6 / lsb(0), 1.0) << "pair " << i;
    }
}

TEST_F(Capture, BlockIsFetchedOnceAndOnlyAfterTheDigitiserIsIdle) {
    configure("ch1=dc:3,ch2=dc:3", 12, 1000, 0, 0, true); // 200 ms at 200 µs a sample
    trigcapdly(0);
    EXPECT_EQ(chk_trace(), 0); // still capturing
    clock->advance(250000000);
    int16_t a[1001], b[1001];
    EXPECT_EQ(chk_trace(), 2);
    EXPECT_EQ(read_samples(a, b, 1001), 1000u); // the digitiser took 1001; 1000 were asked for
    log.clear();
    EXPECT_EQ(chk_trace(), 2);
    EXPECT_EQ(read_samples(a, b, 1001), 0u);
    for (const Request& r : log) {
        EXPECT_NE(r.code, port::kReadBlock);
    }
}

TEST_F(Capture, SettingFrameUnderAnArmedBlockFetchesNothing) {
    configure("ch1=dc:3,ch2=dc:3", 19, 100, 0, 0, true);
    trigcapdly(0);
    set_trig(0, 0, 0);
    clock->advance(10000000);
    int16_t a[100], b[100];
    EXPECT_EQ(chk_trace(), 2);
    EXPECT_EQ(read_samples(a, b, 100), 0u);
}

TEST_F(Capture, StreamedSineAtTheSamplePeriod) {
    // 20 ms/div: 0.4 ms a sample; a 10 Hz sine, triggered on its rising zero crossing.
    configure("ch1=sine:10:10,ch2=dc:-2", 11, 500, 0, 2, true, 1, 0, 0);
    const Sweep s = streamed(500);
    for (int i = 0; i < 500; ++i) {
        ASSERT_NEAR(s.ch1[i], 10 * std::sin(2 * M_PI * 10 * i * 0.0004) / lsb(0), 1.0) << i;
        ASSERT_EQ(s.ch2[i], std::lround(-2 / lsb(2))) << i;
    }
}

// A busy flag that reads stale once after the arm: the recheck after a streamed arm reads past
// it, so the first poll already drains the pairs waiting.
TEST_F(Capture, StaleBusyAfterAStreamedArmIsReadPast) {
    configure("ch1=dc:1,ch2=dc:1,stale_busy=1", 11, 500, 0, 0, true);
    trigcapdly(0);
    clock->advance(3000000);
    log.clear();
    tick(); // 4 ms after the arm: 10 pairs are due, plus pair 0
    std::vector<std::string> steps = takeSteps();
    steps.resize(3);
    EXPECT_EQ(steps, (std::vector<std::string>{"B:16", "B:0", "N1:11"}));
    EXPECT_EQ(lib().captured_count.load(), 11u);
    EXPECT_EQ(lib().status_recheck.load(), 1); // the first answer was not 0
    tick();
    steps = takeSteps();
    steps.resize(2);
    EXPECT_EQ(steps, (std::vector<std::string>{"B:0", "B:0"})); // once more, until a 0
    EXPECT_EQ(lib().status_recheck.load(), 0);
}

// Hardware that answers its handshakes late and reads busy once after each arm still gives
// whole sweeps: block and streamed.
TEST_F(Capture, SweepsOnSlowHardware) {
    const char* inputs = "ch1=dc:1,ch2=dc:-1,stale_busy=1,slow_handshake=3";
    configure(inputs, 19, 300, 0, 0, true);
    Sweep s = block(300);
    EXPECT_EQ(s.ch1, std::vector<int16_t>(300, 4)); // 1 V at 30 V full scale: 4.27 counts
    EXPECT_EQ(s.ch2, std::vector<int16_t>(300, -4));
    TearDown();
    configure(inputs, 11, 300, 0, 0, true);
    s = streamed(300);
    EXPECT_EQ(s.ch1, std::vector<int16_t>(300, 4));
    EXPECT_EQ(s.ch2, std::vector<int16_t>(300, -4));
}

TEST_F(Capture, StreamedCompletionStopsPollingUntilTheStoresAreEmptied) {
    configure("ch1=dc:1,ch2=dc:1", 11, 50, 0, 0, true);
    trigcapdly(0);
    int ticks = 0;
    while (lib().capture_status.load() != 1 && ticks++ < 1000) {
        tick();
    }
    const uint32_t stored = lib().captured_count.load();
    EXPECT_GE(stored, 50u);
    EXPECT_LT(stored, 50u + 60u);
    log.clear();
    tick(3);
    EXPECT_EQ(lib().captured_count.load(), stored);
    ASSERT_EQ(log.size(), 3u); // each tick only closes the stream gate
    for (const Request& r : log) {
        EXPECT_EQ(r.code, port::kPortWrite);
        EXPECT_EQ(r.reg, 0x278u + 2);
        EXPECT_EQ(r.value, 4);
    }
    EXPECT_EQ(chk_trace(), 1);
    int16_t a[50], b[50];
    EXPECT_EQ(read_samples(a, b, 50), 50u);
    tick(20);
    EXPECT_GT(lib().captured_count.load(), 0u); // polling has resumed
    EXPECT_EQ(chk_trace(), 1);
}

TEST_F(Capture, OverrunReArmsWithTheSameDelay) {
    configure("ch1=dc:1,ch2=dc:1", 11, 500, 0, 0, true);
    trigcapdly(7);
    tick();
    clock->advance(30000000); // 75 pairs fall due before the next tick
    tick();
    EXPECT_EQ(lib().capture_status.load(), -2);
    EXPECT_EQ(lib().captured_count.load(), 0u);
    log.clear();
    EXPECT_EQ(chk_trace(), 0);
    EXPECT_EQ(emulator->settings().delayTicks, 7);
    EXPECT_GT(emulator->settings().framesTaken, 0);
    tick(20);
    EXPECT_GT(lib().captured_count.load(), 0u); // the fresh arm streams again
}

TEST_F(Capture, ReadSamplesEdges) {
    startRecording();
    int16_t a[300], b[300];
    EXPECT_EQ(read_samples(a, b, 300), 0u); // nothing captured yet
    trigcapdly(0);
    EXPECT_EQ(read_samples(a, b, 300), 0u); // freshly armed

    const uint8_t raw[] = {0x00, 0x80, 0xFF, 0x7F, 0x81};
    for (int i = 0; i < 250; ++i) {
        lib().ch1_store[i] = raw[i % 5];
        lib().ch2_store[i] = raw[(i + 2) % 5];
    }
    lib().captured_count = 250;
    EXPECT_EQ(read_samples(a, b, 100), 100u);
    const int16_t want[] = {-128, 0, 127, -1, 1};
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(a[i], want[i % 5]);
        ASSERT_EQ(b[i], want[(i + 2) % 5]);
    }
    EXPECT_EQ(read_samples(a, b, 300), 0u); // the other 150 were dropped
    lib().captured_count = 20;
    EXPECT_EQ(read_samples(a, b, 0), 0u);
    EXPECT_EQ(lib().captured_count.load(), 0u);
    EXPECT_EQ(lib().busy_mark.load(), 0);
}

// With nothing on the port no frame is acknowledged, and whatever the floating status lines
// read as, no sweep completes: the capture stays armed, as for a trigger that never comes.
TEST_F(Capture, NothingAttachedDeliversNoSweep) {
    for (const uint8_t status : {0x00, 0x7F, 0xFF}) {
        for (const int rate : {19, 11}) {
            SCOPED_TRACE(::testing::Message() << "status " << int(status) << " rate " << rate);
            startFloating(status);
            tick(5);
            ::testing::internal::CaptureStderr();
            set_count(500);
            set_sweep(rate);
            set_trig(0, 0, 0);
            trigcapdly(0);
            int16_t a[500], b[500];
            std::vector<int> states, pairs;
            for (int step = 0; step < 10; ++step) {
                tick(55);
                states.push_back(chk_trace());
                pairs.push_back(static_cast<int>(read_samples(a, b, 500)));
            }
            EXPECT_EQ(states, std::vector<int>(10, 0));
            EXPECT_EQ(pairs, std::vector<int>(10, 0));
            // Nothing was polled or fetched: after the frames only the arm's retries are there,
            // no status check, no count, no read.
            for (const Request& r : log) {
                EXPECT_TRUE(r.code == port::kPortWrite || r.code == port::kPortRead)
                    << std::hex << r.code;
            }
            const std::string err = ::testing::internal::GetCapturedStderr();
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
            EXPECT_NE(err.find("no acknowledge"), std::string::npos) << err;
            TearDown();
        }
    }
}

// A device that lets a timer tick land on another thread in the middle of a frame.
class TickInsideFrame final : public port::PortDevice {
public:
    explicit TickInsideFrame(std::vector<Request>* log) : inner_(log) {}
    bool control(uint32_t code, const void* in, size_t inSize, void* out, size_t outSize,
                 size_t* returned) override {
        if (armTick && ++requests_ == 40) {
            const size_t before = calls_;
            std::thread([] { Timerclk(0, 0, 0, 0, 0); }).join();
            tickAddedRequests = calls_ != before;
        }
        ++calls_;
        return inner_.control(code, in, inSize, out, outSize, returned);
    }
    inline static bool armTick = false;
    inline static bool tickAddedRequests = true;

private:
    RecordingPort inner_;
    int requests_ = 0;
    size_t calls_ = 0;
};

TEST_F(Capture, TimerTickDuringAFrameTouchesNothing) {
    startOn([this] { return std::make_unique<TickInsideFrame>(&log); });
    tick(5);
    set_sweep(0);
    trigcapdly(0); // a streamed capture is armed: the timer path has work to do
    const uint32_t counter = lib().delay_counter.load();
    TickInsideFrame::armTick = true;
    set_trig(1, 0, 0); // the tick lands on its 40th request
    TickInsideFrame::armTick = false;
    EXPECT_FALSE(TickInsideFrame::tickAddedRequests);
    EXPECT_EQ(lib().delay_counter.load(), counter + 2);
}

} // namespace
} // namespace qvaport::test
