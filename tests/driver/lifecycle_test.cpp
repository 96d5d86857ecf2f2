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

using LifecycleDeath = Lifecycle;

TEST_F(LifecycleDeath, UnopenableDeviceEndsTheProcessWithStatusOne) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        const char* device;
        const char* emulator;
        const char* message;
    } cases[] = {
        {"/nonexistent/parport9", "", "/nonexistent/parport9: No such file or directory"},
        {"/dev/null", "", "/dev/null: cannot claim the port"}, // opens, but is no parallel port
        {"emulator", "ch1=wobble:1:1", "emulator.*ch1=wobble:1:1"},
        {"", "noise=-1", "emulator.*noise=-1"},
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
