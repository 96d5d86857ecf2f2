// Command frames as they appear on the wire, decoded from the recorded control writes.

#include "driver_fixture.h"
#include "wire_decoder.h"

#include <functional>
#include <ostream>

namespace qvaport::test {
namespace {

struct FrameCase {
    const char* name;
    std::function<void()> setup;  // runs before recording starts
    std::function<void()> action; // its frames are checked
    std::vector<std::string> frames;
};

// Keeps the test names short and stable: the case prints as its name.
void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.name; }

class FrameBytes : public DriverFixture, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(FrameBytes, OnTheWire) {
    startRecording();
    GetParam().setup();
    log.clear();
    GetParam().action();
    std::vector<std::string> got;
    for (const WireFrame& f : decodeFrames(log)) {
        got.push_back(hex(f.bytes));
    }
    EXPECT_EQ(got, GetParam().frames);
}

void none() {}
void blockMode() {
    set_sweep(12);
}

const FrameCase kFrameCases[] = {
    {"CountBlock", blockMode, [] { set_count(1000); }, {"21 02 E9 03"}},
    {"CountStreamed", [] { set_sweep(3); }, [] { set_count(1000); }, {"21 02 00 00"}},
    {"Sweep0", none, [] { set_sweep(0); }, {"22 02 10 27", "21 02 00 00"}},
    {"Sweep11", none, [] { set_sweep(11); }, {"22 02 02 00", "21 02 00 00"}},
    // The first count frame still speaks for the streamed mode in force before.
    {"Sweep19FromStreamed",
     [] {
         set_sweep(0);
         set_count(1000);
     },
     [] { set_sweep(19); },
     {"22 12 00 00", "21 02 00 00", "22 12 00 00", "21 02 E9 03"}},
    {"Sweep18",
     blockMode,
     [] { set_sweep(18); },
     {"22 12 00 01", "21 02 01 00", "22 12 00 01", "21 02 01 00"}},
    {"Sweep17",
     blockMode,
     [] { set_sweep(17); },
     {"22 12 00 04", "21 02 01 00", "22 12 00 04", "21 02 01 00"}},
    {"Sweep12",
     blockMode,
     [] { set_sweep(12); },
     {"22 12 00 C8", "21 02 01 00", "22 12 00 C8", "21 02 01 00"}},
    {"SweepOutOfRangeResends",
     [] { set_sweep(5); },
     [] {
         set_sweep(20);
         set_sweep(-1);
     },
     {"22 02 C8 00", "21 02 00 00", "22 02 C8 00", "21 02 00 00"}},
    {"TriggerRising", none, [] { set_trig(1, 0, 0); }, {"23 01 84"}},
    {"TriggerFallingExt", none, [] { set_trig(2, 100, 2); }, {"23 01 FA"}},
    {"TriggerOffCh2", none, [] { set_trig(0, -100, 1); }, {"23 01 01"}},
    {"TriggerHalfLevel",
     none,
     [] {
         set_trig(1, 50, 0);
         set_trig(1, -50, 0);
     },
     {"23 01 BC", "23 01 44"}},
    {"FrontEnd",
     none,
     [] {
         set_vport(1, 5);
         set_acdc(0, 1);
         set_acdc(0, 0);
     },
     {"24 01 50", "24 01 58", "24 01 50"}},
    {"FrontEndMasks",
     none,
     [] {
         set_vport(0, 15);
         set_acdc(1, 7);
         set_vport(1, 9);
     },
     {"24 01 07", "24 01 87", "24 01 97"}},
    {"ArmTriggered",
     [] {
         set_sweep(12);
         set_trig(1, 0, 0);
     },
     [] { trigcapdly(0x1234); },
     {"27 12 34 12"}},
    {"ArmFree", blockMode, [] { trigcapdly(0x10005); }, {"27 02 05 00"}},
    {"Fetch",
     [] {
         set_sweep(12);
         set_count(10);
         trigcapdly(0);
     },
     [] { chk_trace(); },
     {"25 00"}},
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
INSTANTIATE_TEST_SUITE_P(Frames, FrameBytes, ::testing::ValuesIn(kFrameCases), caseName);

class Wire : public DriverFixture {};

TEST_F(Wire, DataBitsGoOutInvertedLeastSignificantFirst) {
    startRecording();
    set_count(0);
    const auto frames = decodeFrames(log);
    ASSERT_EQ(frames.size(), 1u);
    const std::vector<int> firstByte(frames[0].lineBits.begin(), frames[0].lineBits.begin() + 8);
    EXPECT_EQ(firstByte, (std::vector<int>{0, 1, 1, 1, 1, 0, 1, 1})); // 0x21
}

TEST_F(Wire, FramesEndWithTheStreamGate) {
    startRecording();
    set_sweep(0); // streamed
    set_trig(1, 0, 0);
    log.clear();
    trigcapdly(0);
    EXPECT_EQ(decodeFrames(log).back().endControl, 5);
    set_trig(1, 0, 0);
    EXPECT_EQ(decodeFrames(log).back().endControl, 4);
    set_sweep(12);
    log.clear();
    trigcapdly(0);
    EXPECT_EQ(decodeFrames(log).back().endControl, 4);
    log.clear();
    chk_trace(); // the fetch frame holds the gate open
    EXPECT_EQ(decodeFrames(log).back().endControl, 5);
}

TEST_F(Wire, BlockRateStopsTheStreamOnTheAbsoluteControlAddress) {
    startRecording();
    set_sweep(19);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0].code, port::kPortWrite);
    EXPECT_EQ(log[0].reg, 0x278u + 2);
    EXPECT_EQ(log[0].value, 4);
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
