// The emulated digitiser is as strict as hardware: a sequence that real hardware would not take
// does not work on it either. And the options for what real hardware does that tests need.

#include "rig.h"

#include <chrono>
#include <gtest/gtest.h>

namespace digitiser {
namespace {

using namespace test;

// A block of 20 pairs of 1 V and -1 V at 10 V/div, captured and fetched.
void captureAndFetch(Rig& rig) {
    rig.host.frontEnd(0x88);
    rig.host.blockRate(10);
    rig.host.count(20);
    rig.host.arm(false, 0, 0);
    rig.clock.advance(1 * kMs);
    ASSERT_EQ(rig.host.busy(), 0);
    rig.host.fetch();
}

TEST(DigitiserStrict, ABlockUploadGivesBytesOnlyAfterTwoSyncPulses) {
    const std::array<uint8_t, 2> nothing{0x80, 0x80};
    const std::array<uint8_t, 2> levels{static_cast<uint8_t>(byteFor(1, 0)),
                                        static_cast<uint8_t>(byteFor(-1, 0))};
    for (int pulses = 0; pulses <= 3; ++pulses) {
        SCOPED_TRACE(::testing::Message() << pulses << " sync pulses");
        Rig rig("ch1=dc:1,ch2=dc:-1");
        ASSERT_NO_FATAL_FAILURE(captureAndFetch(rig));
        rig.host.data(1);
        rig.host.control(7);
        for (int i = 0; i < pulses; ++i) {
            rig.host.syncPulse();
        }
        EXPECT_EQ(rig.host.readPairs(20), Pairs(20, pulses >= 2 ? levels : nothing));
        EXPECT_EQ(rig.host.blockReady(), pulses >= 2 ? 0 : 20); // refused strobes take nothing
    }
}

TEST(DigitiserStrict, AnUploadWithoutItsClosingWritesTakesNoFrame) {
    for (const bool closed : {false, true}) {
        SCOPED_TRACE(closed ? "closed with 5, 4" : "left on 7");
        Rig rig("ch1=dc:1,ch2=dc:-1");
        ASSERT_NO_FATAL_FAILURE(captureAndFetch(rig));
        rig.host.beginUpload();
        rig.host.readPairs(20);
        if (closed) {
            rig.host.endUpload();
        }
        // One attempt, as the first of the driver's five.
        const FrameTrace t = rig.host.sendFrame({0x24, 0x01, 0x33}, 0, 8, 1);
        EXPECT_EQ(t.acknowledged, closed);
        EXPECT_EQ(rig.dev.settings().frontEnd, closed ? 0x33 : 0x88);
        if (!closed) {
            // A retried attempt begins with control := 5 after the 7 of the last: that closes the
            // upload, and the attempt after it is heard.
            const FrameTrace retried = rig.host.sendFrame({0x24, 0x01, 0x44});
            EXPECT_TRUE(retried.acknowledged);
            EXPECT_EQ(retried.ackPolls.size(), 4u + 1u);
            EXPECT_EQ(rig.dev.settings().frontEnd, 0x44);
        }
    }
}

TEST(DigitiserStrict, AFrameWithoutItsEndHandshakeIsNotCarriedOut) {
    {
        SCOPED_TRACE("no end write: the command waits for the clock to fall");
        Rig rig("");
        rig.host.endWrite = false;
        EXPECT_TRUE(rig.host.sendFrame({0x24, 0x01, 0x33}).acknowledged);
        EXPECT_EQ(rig.dev.settings().framesTaken, 0);
        EXPECT_EQ(rig.dev.settings().frontEnd, 0);
        EXPECT_EQ(rig.host.status(), 0xC0); // the last bit's clock is still high: no DONE
    }
    {
        SCOPED_TRACE("a slow digitiser: the end not waited for is lost");
        Rig rig("slow_handshake=2");
        rig.host.endPolls = 0;
        rig.host.frontEnd(0x33);
        rig.host.endPolls = 4;
        rig.host.frontEnd(0x44);
        EXPECT_EQ(rig.dev.settings().framesTaken, 1);
        EXPECT_EQ(rig.dev.settings().frontEnd, 0x44);
    }
}

// Pairs that fall due while a frame is on the wire (acknowledged, not yet ended) are not kept,
// whatever its data line does.
TEST(DigitiserStrict, TheStreamGateIsClosedDuringAFrame) {
    Rig rig("ch1=dc:1,ch2=dc:1", 50 * kUs); // the bits of a 2-byte frame take 3.2 ms
    Host& h = rig.host;
    h.streamRate(1); // a pair every 200 us
    h.count(0);
    h.arm(false, 0, 1);
    rig.clock.advance(2 * kMs);
    h.prologue();
    ASSERT_TRUE(h.attempt(8));
    const uint16_t before = h.streamWaiting();
    h.sendBits({0x26, 0x00}, 1); // code 6 is ignored: the stream goes on
    const uint16_t after = h.streamWaiting();
    EXPECT_LE(after - before, 1); // at most one that fell due after the end write
    rig.clock.advance(400 * kUs);
    EXPECT_GE(h.streamWaiting(), after + 2);
}

TEST(DigitiserSlowHandshake, EachHandshakeIsAnsweredAfterTheGivenReads) {
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(::testing::Message() << "slow_handshake=" << n);
        Rig rig("slow_handshake=" + std::to_string(n));
        const FrameTrace t = rig.host.sendFrame({0x21, 0x02, 0xE9, 0x03});
        ASSERT_TRUE(t.acknowledged);
        std::vector<uint8_t> ack(n, 0x40);
        ack.push_back(0x80);
        EXPECT_EQ(t.ackPolls, ack);
        EXPECT_EQ(t.clockPolls, std::vector<uint8_t>(32, 0x80)); // the first poll: not yet
        EXPECT_EQ(t.clockSeen, std::vector<uint8_t>(32, 1));
        std::vector<uint8_t> end(n, 0xC0);
        end.push_back(0x50);
        EXPECT_EQ(t.donePolls, end);
        EXPECT_EQ(rig.dev.settings().count, 1001);
    }
}

TEST(DigitiserSlowHandshake, AHostThatDoesNotWaitIsNotHeard) {
    const struct {
        const char* what;
        int slow, polls, endPolls;
    } cases[] = {
        {"acknowledge after the host's last poll", 4, 4, 4},
        {"clock answers not waited for", 2, 2, 4},
        {"end not waited for", 1, 4, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig("slow_handshake=" + std::to_string(c.slow));
        rig.host.polls = c.polls;
        rig.host.endPolls = c.endPolls;
        rig.host.frontEnd(0x33);
        rig.host.polls = rig.host.endPolls = 4;
        rig.host.trigger(0x84); // the next frame's start leaves no half-heard frame behind
        EXPECT_EQ(rig.dev.settings().frontEnd, 0);
        EXPECT_EQ(rig.dev.settings().triggerByte, c.slow <= 3 ? 0x84 : 0);
    }
}

TEST(DigitiserStaleBusy, TheBusyByteReadsBusyOnceAfterEachArm) {
    for (const bool stale : {false, true}) {
        SCOPED_TRACE(stale ? "stale_busy=1" : "default");
        Rig rig(stale ? "stale_busy=1" : "");
        Host& h = rig.host;
        h.streamRate(2);
        h.count(0);
        EXPECT_EQ(h.busy(), 0);
        h.arm(false, 0, 1); // a stream is never busy
        EXPECT_EQ(h.busy(), stale ? 16 : 0);
        EXPECT_EQ(h.busy(), 0);
        h.arm(false, 0, 1);
        EXPECT_EQ(h.busy(), stale ? 16 : 0);
        EXPECT_EQ(h.busy(), 0);
        h.blockRate(10);
        h.count(0); // a block of nothing: idle at once
        h.arm(false, 0, 0);
        EXPECT_EQ(h.busy(), stale ? 16 : 0);
        EXPECT_EQ(h.busy(), 0);
    }
}

TEST(DigitiserAccessCost, EachAccessTakesItsCostInRealTime) {
    SteadyClock clock(20'000); // 20 us an access
    Digitiser dev(configOf(""), clock);
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 200; ++i) {
        dev.readRegister(1);
    }
    const auto elapsed = std::chrono::steady_clock::now() - t0;
    EXPECT_GE(elapsed, std::chrono::milliseconds(4));
    EXPECT_LT(elapsed, std::chrono::seconds(2));
}

} // namespace
} // namespace digitiser
