// Port selection, start and stop, the tick skip and the delay counter.

#include "driver_fixture.h"

#include <chrono>
#include <cstdlib>
#include <thread>

namespace qvaport::test {
namespace {

class Lifecycle : public DriverFixture {};

TEST_F(Lifecycle, PortSelectionAndDeviceDescription) {
    internal::resetState();
    const struct {
        int index;
        uint16_t base;
        int16_t type;
    } cases[] = {{0, 0x378, 1}, {1, 0x278, 1}, {2, 0x3BC, 1}, {3, 0, -1}, {-1, 0, -1}};
    for (const auto& c : cases) {
        internal::resetState();
        const DeviceInfo* info = qvaconfig(c.index);
        EXPECT_EQ(lib().port_base, c.base) << c.index;
        EXPECT_EQ(lib().status_port, c.base + 1) << c.index;
        EXPECT_EQ(lib().control_port, c.base + 2) << c.index;
        EXPECT_EQ(info->dev_type, c.type) << c.index;
        EXPECT_EQ(info->chan_info, 0x0902);
        EXPECT_EQ(info->chan_info & 0x1F, 2);
        EXPECT_EQ(info->trig_mode_limit, 6);
        EXPECT_EQ(info->range_count, 8);
        EXPECT_EQ(info->rate_count, 20);
        EXPECT_EQ(info->stream_rate_count, 12);
        EXPECT_EQ(info->max_samples, 16384);
        EXPECT_EQ(info->full_scale_mv[0], 30000);
        EXPECT_EQ(info->full_scale_mv[7], 150);
        EXPECT_EQ(info->sample_period_ns[0], 2000000000);
        EXPECT_EQ(info->sample_period_ns[11], 400000);
        EXPECT_EQ(info->sample_period_ns[19], 1000);
    }
    // A type of -1 stays; nothing sets it back.
    EXPECT_EQ(qvaconfig(1)->dev_type, -1);
}

TEST_F(Lifecycle, StartAndStopOpenAndCloseTheDeviceOnce) {
    int opened = 0;
    internal::resetState();
    internal::setTimerEnabled(false);
    internal::setDeviceOpener([&](std::string*) {
        ++opened;
        return std::make_unique<RecordingPort>(&log, 0x90, &closed);
    });
    endqva(); // never started: nothing happens
    qvaconfig(1);
    startqva(1);
    startqva(0); // re-selects the port only
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(lib().port_base, 0x378);
    startqva(7); // no address: keeps the port
    EXPECT_EQ(lib().port_base, 0x378);
    EXPECT_EQ(lib().started, 1);
    endqva();
    endqva();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(lib().started, 0);
    startqva(1);
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(lib().tick_skip.load(), -5);
}

TEST_F(Lifecycle, FirstFiveTicksOnlyAdvanceTheDelayCounter) {
    startRecording();
    set_sweep(0);
    trigcapdly(0); // a streamed capture the timer path would drain
    log.clear();
    tick(5);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(read_delay(), 10u);
    tick();
    EXPECT_FALSE(log.empty()); // the sixth tick polls
    EXPECT_EQ(chkstatus(), 12u);

    lib().tick_skip = 3; // a positive skip lets one tick pass and runs out
    log.clear();
    tick();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(lib().tick_skip.load(), 0);
    tick();
    EXPECT_FALSE(log.empty());
}

TEST_F(Lifecycle, DelayCounter) {
    startRecording();
    EXPECT_EQ(test_delay(0), 0);
    start_delay();
    EXPECT_EQ(test_delay(4), 1);
    tick();
    EXPECT_EQ(test_delay(4), 1);
    tick();
    EXPECT_EQ(test_delay(4), 0);
    EXPECT_EQ(test_delay(0), 0);
    EXPECT_EQ(read_delay(), 4u);
    lib().delay_counter = 0xFFFFFFFFu;
    EXPECT_EQ(test_delay(0xFFFFFFFFu), 0); // unsigned comparison
    start_delay();
    EXPECT_EQ(read_delay(), 0u);
}

TEST_F(Lifecycle, RealTimerTicksAboutEveryMillisecond) {
    internal::resetState();
    internal::setDeviceOpener(
        [this](std::string*) { return std::make_unique<RecordingPort>(&log); });
    startqva(1);
    EXPECT_EQ(lib().timer_period, 1u);
    const uint32_t before = read_delay();
    while (read_delay() < before + 20) {
        std::this_thread::yield();
    }
    endqva();
    const uint32_t after = read_delay();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(read_delay(), after); // no tick after endqva
}

// What a block capture of `count` pairs at 1 us a pair delivers, in real time.
uint32_t captureBlock(uint32_t count, int16_t* ch1, int16_t* ch2) {
    trigcapdly(0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (chk_trace() != 2 && std::chrono::steady_clock::now() < deadline) {
    }
    return read_samples(ch1, ch2, count);
}

// The emulated digitiser is a device of the process: it keeps what it was sent across endqva
// and startqva, as real hardware does while it is powered, and forgets it when powered off.
TEST_F(Lifecycle, EmulatedDigitiserKeepsItsSettingsWhilePowered) {
    const char* inputs = "ch1=dc:7.5,ch2=dc:-3";
    setenv("QVAPORT_DEVICE", "emulator", 1);
    setenv("QVAPORT_EMULATOR", inputs, 1);
    internal::powerOffEmulator();
    internal::resetState();
    internal::setTimerEnabled(false);
    qvaconfig(1);
    startqva(1);
    set_count(40);
    set_sweep(19);
    set_trig(0, 0, 0);
    set_vport(1, 2);
    set_acdc(0, 1);
    set_acdc(1, 1);
    endqva();

    startqva(1); // nothing is sent again: the arm alone captures with the settings kept
    int16_t a[40], b[40];
    ASSERT_EQ(captureBlock(40, a, b), 40u);
    for (int i = 0; i < 40; ++i) {
        ASSERT_EQ(a[i], 32) << i;  // 7.5 V at 30 V full scale
        ASSERT_EQ(b[i], -64) << i; // -3 V at 6 V full scale
    }
    endqva();

    // Powered off, or replaced by another one, the digitiser has been sent nothing: no block
    // rate, no count, so the arm captures no block.
    internal::powerOffEmulator();
    startqva(1);
    EXPECT_EQ(captureBlock(40, a, b), 0u);
    set_count(40);
    set_sweep(19);
    EXPECT_EQ(captureBlock(40, a, b), 40u);
    endqva();
    setenv("QVAPORT_EMULATOR", "ch1=dc:7.5,ch2=dc:-3,noise=0.001", 1); // other inputs
    startqva(1);
    EXPECT_EQ(captureBlock(40, a, b), 0u);
    endqva();
    internal::powerOffEmulator();
    unsetenv("QVAPORT_DEVICE");
    unsetenv("QVAPORT_EMULATOR");
}

// access_ns reaches the real-time clock of the configured digitiser: a 3-byte frame is 119
// register accesses.
TEST_F(Lifecycle, EmulatorAccessCostIsSpentInRealTime) {
    setenv("QVAPORT_DEVICE", "emulator", 1);
    setenv("QVAPORT_EMULATOR", "access_ns=20000", 1);
    internal::resetState();
    internal::setTimerEnabled(false);
    startqva(1);
    const auto t0 = std::chrono::steady_clock::now();
    set_trig(1, 0, 0);
    EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::microseconds(119 * 20));
    endqva();
    internal::powerOffEmulator();
    unsetenv("QVAPORT_DEVICE");
    unsetenv("QVAPORT_EMULATOR");
}

using LifecycleDeath = Lifecycle;

const std::string kLongDevice = "/x" + std::string(100000, 'x');

TEST_F(LifecycleDeath, UnopenableDeviceEndsTheProcessWithStatusOne) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        const char* device;
        const char* emulator;
        const char* message;
    } cases[] = {
        {"/nonexistent/parport9", "", "'/nonexistent/parport9': No such file or directory"},
        // Anything but a parallel-port device is refused before it is opened for writing.
        {"/dev/null", "", "'/dev/null': not a parallel-port device"},
        {"/dev/zero", "", "'/dev/zero': not a parallel-port device"},
        {"/tmp", "", "'/tmp': not a parallel-port device"},
        {"/proc/self/cmdline", "", "'/proc/self/cmdline': not a parallel-port device"},
        {"emulator", "ch1=wobble:1:1", "emulator.*ch1=wobble:1:1"},
        {"", "noise=-1", "emulator.*noise=-1"},
        // What the environment holds is quoted: a newline or a terminal control does not reach
        // stderr as it stands, and a long value is cut.
        {"/x\nfoo", "", "device '/x\\\\nfoo': No such file or directory\n$"},
        {"emulator", "ch1=wob\x1b[0mble:1:1", "'ch1=wob\\\\x1b\\[0mble:1:1'"},
        {kLongDevice.c_str(), "",
         "device '/x+'\\.\\.\\. \\(100002 bytes\\): File name too long\n$"},
    };
    for (const auto& c : cases) {
        EXPECT_EXIT(
            {
                setenv("QVAPORT_DEVICE", c.device, 1);
                setenv("QVAPORT_EMULATOR", c.emulator, 1);
                internal::setDeviceOpener({});
                startqva(1);
            },
            ::testing::ExitedWithCode(1), c.message);
    }
}

} // namespace
} // namespace qvaport::test
