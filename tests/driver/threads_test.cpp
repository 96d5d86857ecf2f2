// The real timer thread drains a streamed capture while this thread sends frames and copies
// samples out. Run under ThreadSanitizer as well.

#include "driver_fixture.h"

#include <cctype>
#include <chrono>
#include <thread>

namespace qvaport::test {
namespace {

class Threads : public DriverFixture {};

TEST_F(Threads, PollsAndFramesNeverInterleave) {
    internal::resetState();
    // Every request lands in `log`, unguarded: only the library's port lock keeps the two
    // threads' requests apart, so ThreadSanitizer sees it when one goes without.
    internal::setDeviceOpener([this](std::string*) {
        digitiser::EmulatorConfig inputs;
        inputs.ch1 = {digitiser::Signal::Shape::Dc, 0, 0, 3};
        inputs.ch2 = {digitiser::Signal::Shape::Dc, 0, 0, -3};
        // A microsecond a register access, as on a real port: a frame takes a fifth of a
        // millisecond, so ticks keep landing in the middle of frames and copies.
        return std::make_unique<TeePort>(
            std::make_unique<port::PortAccessDriver>(std::make_unique<port::EmulatorBus>(
                inputs, std::make_unique<digitiser::SteadyClock>(1000))),
            &log);
    });
    startqva(1);
    set_count(16384);
    set_sweep(11); // the fastest streamed rate: a pair every 0.4 ms
    set_trig(0, 0, 0);
    set_acdc(0, 1);
    set_acdc(1, 1);

    // 3 V reads as 13 counts at 10 V/div and 26 at 5 V/div.
    const int16_t want[2] = {13, 26};
    int16_t a[16384], b[16384];
    uint32_t total = 0;
    int switches = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
    for (int range = 0; std::chrono::steady_clock::now() < end; range ^= 1, ++switches) {
        set_vport(0, range);
        set_vport(1, range);
        trigcapdly(0);
        for (int step = 0; step < 8; ++step) {
            std::this_thread::sleep_for(std::chrono::milliseconds(4));
            set_chans(3);
            EXPECT_GE(chk_trace(), 0);
            const uint32_t n = read_samples(a, b, 16384);
            for (uint32_t i = 0; i < n; ++i) {
                ASSERT_EQ(a[i], want[range]) << "range " << range << " pair " << i;
                ASSERT_EQ(b[i], -want[range]) << "range " << range << " pair " << i;
            }
            total += n;
        }
    }
    endqva();
    // Each frame is whole on the wire: a poll inside one would break it into single steps.
    const auto whole = [](const std::string& step) {
        const auto starts = [&](const char* p) { return step.rfind(p, 0) == 0; };
        const bool frame = starts("F(") && (step.ends_with(")>4") || step.ends_with(")>5"));
        const bool read = step.size() > 1 && step[0] == 'R' && std::isdigit(step[1]) != 0;
        return frame || read || starts("B:") || starts("N1:") || step == "C=5" || step == "CP=4" ||
               step == "CP=5";
    };
    int frames = 0;
    for (const std::string& step : transcript(log)) {
        ASSERT_TRUE(whole(step)) << step;
        frames += step[0] == 'F';
    }
    EXPECT_GT(frames, 10);
    EXPECT_GT(switches, 4);
    EXPECT_GT(total, 200u); // about 2.5 pairs a millisecond less the restarts
    EXPECT_EQ(lib().busy_mark.load(), 0);
}

// Re-selecting the port while the timer drains a stream: the timer path writes the stream gate
// to control_port on every tick, so the new address must reach it whole and in order.
TEST_F(Threads, ReselectingThePortWhileTheTimerRuns) {
    internal::resetState();
    internal::setDeviceOpener(
        [this](std::string*) { return std::make_unique<RecordingPort>(&log, 0x90, &closed); });
    startqva(1);
    set_count(100);
    set_sweep(0);
    trigcapdly(0); // nothing is ever waiting: each tick ends with control_port := 5
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(30);
    int index = 0;
    while (std::chrono::steady_clock::now() < end) {
        index = 2 - index; // 0 and 2: 0x378 and 0x3BC
        startqva(index);
        qvaconfig(index);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    startqva(0);
    const uint32_t ticks = read_delay() / 2;
    while (read_delay() / 2 < ticks + 3) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    endqva(); // joins the timer thread: the log is this thread's again
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().code, port::kPortWrite);
    EXPECT_EQ(log.back().reg, 0x378u + 2);
    EXPECT_EQ(log.back().value, 5);
}

} // namespace
} // namespace qvaport::test
