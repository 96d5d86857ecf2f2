// Command frames as they appear on the wire, decoded from the recorded control writes.

#include "driver_fixture.h"
#include "wire_decoder.h"

#include <deque>
#include <functional>
#include <ostream>

namespace qvaport::test {
namespace {

struct FrameCase {
    const char* name;
    std::function<void()> setup;  // runs before recording starts
    std::function<void()> action; // its requests are checked
    std::vector<std::string> steps;
};

// Keeps the test names short and stable: the case prints as its name.
void PrintTo(const FrameCase& c, std::ostream* os) {
    *os << c.name;
}

// Each export's requests, in order, as transcript steps: every frame must keep every rule of
// the transfer (wire_decoder.h) to show as one F(...) step, with its end write.
class FrameSteps : public DriverFixture, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(FrameSteps, OnTheWire) {
    startRecording();
    GetParam().setup();
    log.clear();
    GetParam().action();
    EXPECT_EQ(takeSteps(), GetParam().steps);
}

void none() {}
void blockMode() {
    set_sweep(12);
}
void streamedArm() {
    set_sweep(3);
    trigcapdly(0);
}

const FrameCase kFrameCases[] = {
    {"CountBlock", blockMode, [] { set_count(1000); }, {"F(21 02 E9 03)>4"}},
    {"CountStreamed", [] { set_sweep(3); }, [] { set_count(1000); }, {"F(21 02 00 00)>4"}},
    {"Sweep0", none, [] { set_sweep(0); }, {"F(22 02 10 27)>4", "F(21 02 00 00)>4"}},
    {"Sweep11", none, [] { set_sweep(11); }, {"F(22 02 02 00)>4", "F(21 02 00 00)>4"}},
    // The stream is stopped on the absolute control address first; the first count frame still
    // speaks for the streamed mode in force before.
    {"Sweep19FromStreamed",
     [] {
         set_sweep(0);
         set_count(1000);
     },
     [] { set_sweep(19); },
     {"CP=4", "F(22 12 00 00)>4", "F(21 02 00 00)>4", "F(22 12 00 00)>4", "F(21 02 E9 03)>4"}},
    {"Sweep18",
     blockMode,
     [] { set_sweep(18); },
     {"CP=4", "F(22 12 00 01)>4", "F(21 02 01 00)>4", "F(22 12 00 01)>4", "F(21 02 01 00)>4"}},
    {"Sweep17",
     blockMode,
     [] { set_sweep(17); },
     {"CP=4", "F(22 12 00 04)>4", "F(21 02 01 00)>4", "F(22 12 00 04)>4", "F(21 02 01 00)>4"}},
    {"Sweep12",
     blockMode,
     [] { set_sweep(12); },
     {"CP=4", "F(22 12 00 C8)>4", "F(21 02 01 00)>4", "F(22 12 00 C8)>4", "F(21 02 01 00)>4"}},
    {"SweepOutOfRangeResends",
     [] { set_sweep(5); },
     [] {
         set_sweep(20);
         set_sweep(-1);
     },
     {"F(22 02 C8 00)>4", "F(21 02 00 00)>4", "F(22 02 C8 00)>4", "F(21 02 00 00)>4"}},
    {"TriggerRising", none, [] { set_trig(1, 0, 0); }, {"F(23 01 84)>4"}},
    {"TriggerFallingExt", none, [] { set_trig(2, 100, 2); }, {"F(23 01 FA)>4"}},
    {"TriggerOffCh2", none, [] { set_trig(0, -100, 1); }, {"F(23 01 01)>4"}},
    {"TriggerHalfLevelsAndSourceAboveExt",
     none,
     [] {
         set_trig(1, 50, 0);
         set_trig(1, -50, 3);
         set_trig(2, 0x10032, -1); // level taken as 16 bits: 50; source -1 counts as EXT
     },
     {"F(23 01 BC)>4", "F(23 01 47)>4", "F(23 01 BB)>4"}},
    {"FrontEnd",
     none,
     [] {
         set_vport(1, 5);
         set_acdc(0, 1);
         set_acdc(0, 0);
     },
     {"F(24 01 50)>4", "F(24 01 58)>4", "F(24 01 50)>4"}},
    {"FrontEndMasks",
     none,
     [] {
         set_vport(0, 15);
         set_acdc(1, 7);
         set_vport(1, 9);
         set_acdc(1, 0);
     },
     {"F(24 01 07)>4", "F(24 01 87)>4", "F(24 01 97)>4", "F(24 01 17)>4"}},
    // Any 32-bit range index: only its low bits reach the register, without overflow.
    {"FrontEndHugeRangeIndex",
     none,
     [] {
         set_vport(1, 0x7FFFFFFF);
         set_vport(1, 2);
     },
     {"F(24 01 70)>4", "F(24 01 20)>4"}},
    {"ArmTriggered",
     [] {
         set_sweep(12);
         set_trig(1, 0, 0);
     },
     [] { trigcapdly(0x1234); },
     {"F(27 12 34 12)>4"}},
    {"ArmFree", blockMode, [] { trigcapdly(0x10005); }, {"F(27 02 05 00)>4"}},
    // A streamed arm opens the stream gate with its end write; a setting frame closes it.
    {"ArmStreamedOpensTheGate", [] { set_sweep(3); }, [] { trigcapdly(9); }, {"F(27 02 09 00)>5"}},
    {"SettingFrameClosesTheGate", streamedArm, [] { set_acdc(1, 1); }, {"F(24 01 80)>4"}},
    // The fetch frame holds the gate open; four port delays, then the count of a block.
    {"Fetch",
     [] {
         set_sweep(12);
         set_count(10);
         trigcapdly(0);
     },
     [] { chk_trace(); },
     {"B:0", "B:0", "F(25 00)>5", "delay", "delay", "delay", "delay", "N0:0"}},
    {"SetChansIsSilent",
     none,
     [] {
         set_chans(3);
         set_chans(0);
     },
     {}},
};

std::string caseName(const ::testing::TestParamInfo<FrameCase>& p) {
    return p.param.name;
}
INSTANTIATE_TEST_SUITE_P(Frames, FrameSteps, ::testing::ValuesIn(kFrameCases), caseName);

class Wire : public DriverFixture {};

// The transfer against answers that vary: the acknowledge and every poll loop end exactly
// when their answer shows, or after four reads.
TEST_F(Wire, PollsStopAtTheirAnswer) {
    const struct {
        const char* name;
        std::deque<uint8_t> statusFirst;
        uint8_t status;
        const char* step;
    } cases[] = {
        {"acknowledged at once, clocks never seen", {}, 0x90, "F(23 01 84)>4"},
        {"acknowledged at the second attempt", {0x40, 0x40, 0x40, 0x40}, 0x90, "F[2](23 01 84)>4"},
        {"at the fifth, no end seen", std::deque<uint8_t>(16, 0xC0), 0x80, "F[5](23 01 84)>4"},
        {"no acknowledge", {}, 0xFF, "F!"},
        {"floating low", {}, 0x00, "F!"},
        {"floating high", {}, 0x7F, "F!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        script = PortScript{};
        script.statusFirst = c.statusFirst;
        script.status = c.status;
        startScripted();
        ::testing::internal::CaptureStderr();
        set_trig(1, 0, 0);
        ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(takeSteps(), std::vector<std::string>{c.step});
        EXPECT_EQ(lib().busy_mark.load(), 0);
        TearDown();
    }
}

// The transfer against the emulated digitiser answering each handshake only after a few
// polls: up to three fit in the four the protocol spends, four do not.
TEST_F(Wire, SlowHandshakesOfTheEmulatedDigitiser) {
    for (int slow = 0; slow <= 4; ++slow) {
        SCOPED_TRACE(::testing::Message() << "slow_handshake=" << slow);
        startEmulator("slow_handshake=" + std::to_string(slow));
        ::testing::internal::CaptureStderr();
        set_count(1000);
        ::testing::internal::GetCapturedStderr();
        const bool heard = slow <= 3;
        EXPECT_EQ(takeSteps(), std::vector<std::string>{heard ? "F(21 02 E9 03)>4" : "F!"});
        EXPECT_EQ(emulator->settings().count, heard ? 1001 : 0);
        TearDown();
    }
}

TEST_F(Wire, DataBitsGoOutInvertedLeastSignificantFirst) {
    startRecording();
    set_count(0);
    const auto frames = decodeFrames(log);
    ASSERT_EQ(frames.size(), 1u);
    const std::vector<int> firstByte(frames[0].lineBits.begin(), frames[0].lineBits.begin() + 8);
    EXPECT_EQ(firstByte, (std::vector<int>{0, 1, 1, 1, 1, 0, 1, 1})); // 0x21
}

TEST_F(Wire, FourByteFrameCostsBetween150And250Requests) {
    startRecording(0x90); // every clock handshake times out: the dearest frame
    set_count(1);
    EXPECT_GE(log.size(), 150u);
    EXPECT_LE(log.size(), 250u);
}

TEST_F(Wire, SilentDigitiserAbandonsEachFrameAfterFiveAttempts) {
    startRecording(0xFF); // never reads as an acknowledge
    const int32_t result = set_trig(1, 0, 0);
    EXPECT_EQ(result, 0);
    ASSERT_EQ(log.size(), 2u + 5u * 22u + 1u);
    EXPECT_EQ(log.back().code, port::kPortWrite);
    EXPECT_EQ(log.back().reg, 2u);
    EXPECT_EQ(log.back().value, 4);
    EXPECT_EQ(lib().busy_mark.load(), 0);
    EXPECT_EQ(lib().capture_status.load(), -1);
    EXPECT_TRUE(decodeFrames(log).empty());
}

TEST_F(Wire, PortDelayReadsTheBaseAddressFiftyTimes) {
    startRecording();
    set_sweep(12);
    set_count(10);
    trigcapdly(0);
    log.clear();
    chk_trace(); // fetch: four port delays between the fetch frame and the count
    int baseReads = 0;
    for (const Request& r : log) {
        baseReads += r.code == port::kPortRead && r.reg == 0x278u;
    }
    EXPECT_EQ(baseReads, 200);
}

} // namespace
} // namespace qvaport::test
