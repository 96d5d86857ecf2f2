// The real timer thread drains a streamed capture while this thread sends frames and copies
// samples out. Run under ThreadSanitizer as well.

#include "driver_fixture.h"

#include <chrono>
#include <thread>

namespace qvaport::test {
namespace {

class Threads : public DriverFixture {};

TEST_F(Threads, PollsAndFramesNeverInterleave) {
    internal::resetState();
    internal::setDeviceOpener([](std::string*) {
        digitiser::EmulatorConfig inputs;
        inputs.ch1 = {digitiser::Signal::Shape::Dc, 0, 0, 3};
        inputs.ch2 = {digitiser::Signal::Shape::Dc, 0, 0, -3};
        return std::make_unique<port::PortAccessDriver>(std::make_unique<port::EmulatorBus>(
            inputs, std::make_unique<digitiser::SteadyClock>()));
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
    EXPECT_GT(switches, 4);
    EXPECT_GT(total, 200u); // about 2.5 pairs a millisecond less the restarts
    EXPECT_EQ(lib().busy_mark.load(), 0);
}

} // namespace
} // namespace qvaport::test
