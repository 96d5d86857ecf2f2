// The emulated digitiser, driven only through its registers by the test host.

#include "rig.h"

#include <chrono>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <string>

namespace digitiser {
namespace {

using namespace test;

// --- frames and handshakes ----------------------------------------------------------------

TEST(DigitiserFrames, HandshakesOnStatus) {
    Rig rig("");
    EXPECT_EQ(rig.host.status(), 0x40); // idle, no frame yet
    const test::FrameTrace t = rig.host.sendFrame({0x21, 0x02, 0xE9, 0x03});
    ASSERT_TRUE(t.acknowledged);
    ASSERT_EQ(t.ackPolls.size(), 1u);
    EXPECT_EQ(t.ackPolls[0], 0x80);
    ASSERT_EQ(t.lowReads.size(), 32u);
    ASSERT_EQ(t.clockPolls.size(), 32u);
    for (size_t i = 0; i < 32; ++i) {
        EXPECT_EQ(t.lowReads[i], 0x80) << "bit " << i;
        EXPECT_EQ(t.clockPolls[i], 0xC0) << "bit " << i;
    }
    ASSERT_EQ(t.donePolls.size(), 1u);
    EXPECT_EQ(t.donePolls[0], 0x50);
    EXPECT_EQ(rig.host.status(), 0x50); // DONE stays until the next frame is acknowledged
    EXPECT_EQ(rig.dev.settings().framesTaken, 1);
    EXPECT_EQ(rig.dev.settings().count, 1001);
}

struct FrameCase {
    std::vector<uint8_t> bytes;
    Digitiser::Settings expected;
};

TEST(DigitiserFrames, SettingsReflectTheFramesTaken) {
    using S = Digitiser::Settings;
    // Fields: frontEnd, blockRate, rateValue, count, triggerByte, delayTicks, triggered, frames.
    const FrameCase cases[] = {
        {{0x21, 0x02, 0xE9, 0x03}, S{0, false, 0, 1001, 0, 0, false, 1}},
        {{0x21, 0x02, 0x00, 0x00}, S{0, false, 0, 0, 0, 0, false, 1}},
        {{0x22, 0x02, 0x10, 0x27}, S{0, false, 10000, 0, 0, 0, false, 1}},
        {{0x22, 0x02, 0x02, 0x00}, S{0, false, 2, 0, 0, 0, false, 1}},
        {{0x22, 0x12, 0x00, 0xC8}, S{0, true, 200, 0, 0, 0, false, 1}},
        {{0x22, 0x12, 0x00, 0x00}, S{0, true, 0, 0, 0, 0, false, 1}},
        {{0x23, 0x01, 0x84}, S{0, false, 0, 0, 0x84, 0, false, 1}},
        {{0x23, 0x01, 0xFA}, S{0, false, 0, 0, 0xFA, 0, false, 1}},
        {{0x24, 0x01, 0x58}, S{0x58, false, 0, 0, 0, 0, false, 1}},
        {{0x27, 0x12, 0x05, 0x00}, S{0, false, 0, 0, 0, 5, true, 1}},
        {{0x27, 0x02, 0x00, 0x01}, S{0, false, 0, 0, 0, 256, false, 1}},
        {{0x25, 0x00}, S{0, false, 0, 0, 0, 0, false, 1}},
        {{0x26, 0x00}, S{0, false, 0, 0, 0, 0, false, 1}},       // code 6: taken, ignored
        {{0x20, 0x01, 0x77}, S{0, false, 0, 0, 0, 0, false, 1}}, // code 0: taken, ignored
        {{0x24, 0x00}, S{0, false, 0, 0, 0, 0, false, 1}},       // too short for its command
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "frame code " << (c.bytes[0] & 0x1F) << " byte 2 "
                                          << (c.bytes.size() > 2 ? c.bytes[2] : -1));
        Rig rig("");
        const test::FrameTrace t = rig.host.sendFrame(c.bytes);
        ASSERT_TRUE(t.acknowledged);
        EXPECT_EQ(t.donePolls.back() & 0x10, 0x10);
        const Digitiser::Settings s = rig.dev.settings();
        EXPECT_EQ(s.frontEnd, c.expected.frontEnd);
        EXPECT_EQ(s.blockRate, c.expected.blockRate);
        EXPECT_EQ(s.rateValue, c.expected.rateValue);
        EXPECT_EQ(s.count, c.expected.count);
        EXPECT_EQ(s.triggerByte, c.expected.triggerByte);
        EXPECT_EQ(s.delayTicks, c.expected.delayTicks);
        EXPECT_EQ(s.triggered, c.expected.triggered);
        EXPECT_EQ(s.framesTaken, c.expected.framesTaken);
    }
}

TEST(DigitiserFrames, FramesFollowEachOther) {
    Rig rig("");
    rig.host.frontEnd(0x50);
    rig.host.frontEnd(0x58);
    rig.host.trigger(0x01);
    rig.host.blockRate(4);
    rig.host.count(1001);
    const Digitiser::Settings s = rig.dev.settings();
    EXPECT_EQ(s.frontEnd, 0x58);
    EXPECT_EQ(s.triggerByte, 0x01);
    EXPECT_TRUE(s.blockRate);
    EXPECT_EQ(s.rateValue, 4);
    EXPECT_EQ(s.count, 1001);
    EXPECT_EQ(s.framesTaken, 5);
}

// Each 4 -> 5 change counts one pulse, and so does the 5 of the start (control := 5, then 7):
// the PC's eight preamble pulses give nine, and at least eight are needed.
TEST(DigitiserFrames, TooShortAPreambleIsNotTaken) {
    for (int preamble = 0; preamble <= 8; ++preamble) {
        SCOPED_TRACE(::testing::Message() << preamble << " preamble pulses");
        Rig rig("");
        const test::FrameTrace t = rig.host.sendFrame({0x24, 0x01, 0x33}, 0, preamble, 1);
        const bool taken = preamble >= 7;
        EXPECT_EQ(t.acknowledged, taken);
        EXPECT_EQ(rig.dev.settings().framesTaken, taken ? 1 : 0);
        EXPECT_EQ(rig.dev.settings().frontEnd, taken ? 0x33 : 0);
        if (!taken) {
            for (const uint8_t s : t.ackPolls) {
                EXPECT_EQ(s, 0x40);
            }
            // The digitiser is not stuck: a proper frame is taken next.
            rig.host.frontEnd(0x44);
            EXPECT_EQ(rig.dev.settings().frontEnd, 0x44);
        }
    }
}

TEST(DigitiserFrames, ADataWriteClearsThePreamble) {
    Rig rig("");
    Host& h = rig.host;
    h.control(4);
    h.data(1);
    for (int i = 0; i < 8; ++i) {
        h.control(5);
        h.control(4);
        if (i == 4) {
            h.data(1);
        }
    }
    h.control(5);
    h.control(7);
    EXPECT_EQ(h.status(), 0x40);
    h.control(4);
    EXPECT_EQ(rig.dev.settings().framesTaken, 0);
}

TEST(DigitiserFrames, ASecondAttemptIsAcknowledged) {
    // The driver's retry: after an attempt that saw no acknowledge, the next attempt's pulses
    // follow control := 7 directly (its first 5 counts nothing) and still reach eight.
    Rig rig("");
    Host& h = rig.host;
    h.prologue();
    EXPECT_FALSE(h.attempt(5));
    EXPECT_TRUE(h.attempt(8));
    h.sendBits({0x24, 0x01, 0x12}, 0);
    EXPECT_EQ(rig.dev.settings().frontEnd, 0x12);
    EXPECT_EQ(rig.dev.settings().framesTaken, 1);
}

// --- the converter ------------------------------------------------------------------------

struct ConverterCase {
    const char* config;
    uint8_t frontEnd;
    int ch1;
    int ch2;
};

TEST(DigitiserConverter, RangesCouplingRoundingAndClipping) {
    const ConverterCase cases[] = {
        // DC levels on several ranges (front-end bit 3 / 7 = DC).
        {"ch1=dc:1,ch2=dc:-1", 0x88, byteFor(1, 0), byteFor(-1, 0)},            // 132, 124
        {"ch1=dc:0.1,ch2=dc:-1", 0xC7 | 0x08, byteFor(0.1, 7), byteFor(-1, 4)}, // 213, 43
        {"ch1=dc:2,ch2=dc:0.5", 0xBB, byteFor(2, 3), byteFor(0.5, 3)},
        {"ch1=dc:-5,ch2=dc:7", 0x9A, byteFor(-5, 2), byteFor(7, 1)},
        {"ch1=dc:0.2,ch2=dc:-0.25", 0xED, byteFor(0.2, 5), byteFor(-0.25, 6)},
        // Rounding to the nearest count; exact halves away from zero.
        {"ch1=dc:0.117,ch2=dc:0.118", 0x88, 128, 129},
        {"ch1=dc:0.1171875,ch2=dc:-0.1171875", 0x88, 129, 127},
        {"ch1=dc:-0.117,ch2=dc:-0.118", 0x88, 128, 127},
        // Clipping at the converter's ends.
        {"ch1=dc:1,ch2=dc:-1", 0xFF, 255, 0},
        {"ch1=dc:29.8,ch2=dc:-29.9", 0x88, 255, 0},
        {"ch1=dc:30,ch2=dc:-30", 0x88, 255, 0},
        {"ch1=dc:9999,ch2=dc:-9999", 0x88, 255, 0},
        // AC coupling removes the offset; for a dc signal it leaves nothing.
        {"ch1=dc:2,ch2=dc:-1", 0x33, 128, 128},
        {"ch1=sine:50:0:2,ch2=square:50:0:-1", 0x33, 128, 128},
        {"ch1=sine:50:0:2,ch2=square:50:0:-1", 0xBB, byteFor(2, 3), byteFor(-1, 3)},
        {"ch1=square:50:1:2,ch2=square:50:1:-2", 0x34, byteFor(1, 4), byteFor(1, 3)},
        {"ch1=square:50:1:2,ch2=square:50:1:-2", 0xBC, byteFor(3, 4), byteFor(-1, 3)},
    };
    for (const ConverterCase& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.config << " front-end 0x" << std::hex << int(c.frontEnd));
        Rig rig(c.config);
        const Pairs pairs = rig.block(c.frontEnd, 10, 8); // 8 pairs, 10 us apart
        ASSERT_EQ(pairs.size(), 8u);
        for (const auto& p : pairs) {
            EXPECT_EQ(p[0], c.ch1);
            EXPECT_EQ(p[1], c.ch2);
        }
    }
}

TEST(DigitiserConverter, NoiseIsGaussianAndReproducible) {
    Rig a("ch1=dc:0,ch2=dc:0.3,noise=0.1");
    Rig b("ch1=dc:0,ch2=dc:0.3,noise=0.1");
    const int n = 4000;
    const Pairs pa = a.block(0xCC, 1, n); // range 4 (1.5 V) both, DC
    const Pairs pb = b.block(0xCC, 1, n);
    EXPECT_EQ(pa, pb);
    const double lsb = 2 * 1.5 / 256;
    for (int ch = 0; ch < 2; ++ch) {
        double sum = 0;
        double sum2 = 0;
        for (const auto& p : pa) {
            sum += p[ch] - 128;
            sum2 += (p[ch] - 128) * (p[ch] - 128);
        }
        const double mean = sum / n;
        const double rms = std::sqrt(sum2 / n - mean * mean);
        EXPECT_NEAR(mean, (ch == 0 ? 0.0 : 0.3) / lsb, 0.5) << "channel " << ch;
        EXPECT_NEAR(rms, 0.1 / lsb, 0.1 * 0.1 / lsb) << "channel " << ch;
    }
    Rig quiet("ch1=dc:0,ch2=dc:0.3");
    for (const auto& p : quiet.block(0xCC, 1, 16)) {
        EXPECT_EQ(p[0], 128);
        EXPECT_EQ(p[1], byteFor(0.3, 4));
    }
}

// --- block capture and trigger ------------------------------------------------------------

struct SineTriggerCase {
    uint8_t triggerByte; // level in bits 3-7, rising in bit 2, source 0 (CH 1)
    uint16_t delay;      // ticks of 0.25 ms
    uint8_t rateCode;    // us per sample
};

TEST(DigitiserTrigger, TriggeredSineStartsOnTheLevel) {
    // ch1: 1 kHz sine of 1 V on range 4 (1.5 V full scale), DC.
    const SineTriggerCase cases[] = {
        {0x98 | 0x04, 0, 10}, {0x98, 0, 10},        {0x60 | 0x04, 0, 4}, {0x60, 0, 200},
        {0x80 | 0x04, 1, 10}, {0x80 | 0x04, 4, 10}, {0xA8, 2, 1},        {0x50 | 0x04, 0, 0},
    };
    const double countsPerV = 256 / (2 * 1.5);
    for (const SineTriggerCase& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "trigger 0x" << std::hex << int(c.triggerByte) << std::dec << " delay "
                     << c.delay << " rate " << int(c.rateCode));
        Rig rig("ch1=sine:1000:1,ch2=dc:0.5", 1000);
        rig.clock.advance(123'457); // arm at an arbitrary phase
        const int n = 600;
        const Pairs pairs = rig.block(0xCC, c.rateCode, n, true, c.triggerByte, c.delay);
        ASSERT_EQ(pairs.size(), size_t(n));

        const bool rising = (c.triggerByte & 4) != 0;
        const double levelV = ((c.triggerByte & 0xF8) - 128) / countsPerV;
        // The phase (in cycles) at the trigger: sin = level, on the edge's side of the sine.
        const double a = std::asin(levelV) / (2 * std::numbers::pi);
        const double triggerPhase = rising ? a : 0.5 - a;
        const double periodS = (c.rateCode <= 1 ? c.rateCode + 1 : c.rateCode) * 1e-6;
        const double startPhase = triggerPhase + 1000 * c.delay * 0.25e-3;
        if (c.delay == 0) {
            EXPECT_EQ(pairs[0][0], c.triggerByte & 0xF8); // sample 0 sits on the level
        }
        for (int k = 0; k < n; ++k) {
            const double v = std::sin(2 * std::numbers::pi * (startPhase + 1000 * periodS * k));
            ASSERT_NEAR(pairs[k][0], byteFor(v, 4), 1) << "sample " << k;
            ASSERT_EQ(pairs[k][1], byteFor(0.5, 4));
        }
    }
}

struct SourceCase {
    const char* config;
    uint8_t frontEnd;
    uint8_t triggerByte;
    int ch1Sample0; // the byte of channel 1 at sample 0
    int ch2Sample0;
};

TEST(DigitiserTrigger, SourcesEdgesAndExternalInput) {
    // ch1 saw and ch2 triangle of 100 Hz, both starting their period at t = 0: the saw is -1 V
    // there, and the triangle reaches its top (+1 V) at half a period.
    const char* kSawTri = "ch1=saw:100:1,ch2=triangle:100:1";
    const SourceCase cases[] = {
        // CH 2 rising through 0 V (a quarter period): the saw is at -0.5 V.
        {kSawTri, 0xCC, 0x80 | 0x04 | 1, byteFor(-0.5, 4), 128},
        // CH 2 falling through 0 V (three quarters): the saw is at +0.5 V.
        {kSawTri, 0xCC, 0x80 | 1, byteFor(0.5, 4), 128},
        // EXT as a square, on range 0: rising through 0 V where the square goes up (t = 0).
        {"ch1=saw:100:1,ch2=triangle:100:1,ext=square:100:5", 0xCC, 0x80 | 0x04 | 2, byteFor(-1, 4),
         byteFor(-1, 4)},
        // ... and falling at half a period; source 3 is EXT too.
        {"ch1=saw:100:1,ch2=triangle:100:1,ext=square:100:5", 0xCC, 0x80 | 3, 128, byteFor(1, 4)},
        // EXT given as ch2 follows channel 2 (AC removes its offset of +3 V).
        {"ch1=saw:100:1,ch2=triangle:100:1:3,ext=ch2", 0x4C, 0x80 | 0x04 | 2, byteFor(-0.5, 4),
         128},
        // CH 1 with AC: the saw's offset of 2 V is removed before the comparator.
        {"ch1=saw:100:1:2,ch2=dc:1", 0xC4, 0x80 | 0x04, 128, byteFor(1, 4)},
        // A level on the range of the source: +0.5 V on range 4 is byte 171 -> level 0xA8.
        // The saw reaches 0.46875 V at phase 0.734375, where the triangle is at 0.0625 V.
        {kSawTri, 0xCC, 0xA8 | 0x04, 0xA8, byteFor(0.0625, 4)},
    };
    for (const SourceCase& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.config << " trigger 0x" << std::hex << int(c.triggerByte));
        Rig rig(c.config);
        rig.clock.advance(3'141'593);
        const Pairs pairs = rig.block(c.frontEnd, 20, 50, true, c.triggerByte);
        ASSERT_EQ(pairs.size(), 50u);
        EXPECT_NEAR(pairs[0][0], c.ch1Sample0, 1);
        EXPECT_NEAR(pairs[0][1], c.ch2Sample0, 1);
    }
}

TEST(DigitiserBlock, BusyFromTheArmUntilTheLastPair) {
    Rig rig("ch1=dc:1,ch2=dc:-1");
    Host& h = rig.host;
    h.frontEnd(0x88);
    h.blockRate(10); // 10 us
    h.count(100);
    EXPECT_EQ(h.busy(), 0);
    h.arm(false, 2, 0); // delay 0.5 ms: the last pair is taken 0.5 ms + 99 x 10 us after the arm
    EXPECT_EQ(h.busy(), 16);
    rig.clock.advance(500 * kUs + 990 * kUs - 1);
    EXPECT_EQ(h.busy(), 16);
    rig.clock.advance(1);
    EXPECT_EQ(h.busy(), 0);
    EXPECT_EQ(h.blockReady(), 0); // not fetched yet
    EXPECT_EQ(h.streamWaiting(), 0);
    h.fetch();
    EXPECT_EQ(h.blockReady(), 100);
    const Pairs pairs = h.uploadBlock(100);
    for (const auto& p : pairs) {
        EXPECT_EQ(p[0], byteFor(1, 0));
        EXPECT_EQ(p[1], byteFor(-1, 0));
    }
    EXPECT_EQ(h.busy(), 0);
}

TEST(DigitiserBlock, NeverTriggeredStaysBusyAndCostsLittle) {
    Rig rig("ch1=sine:50:1,ch2=dc:0");
    Host& h = rig.host;
    h.frontEnd(0x4C);
    h.blockRate(1);
    h.count(1000);
    h.trigger(0xF8 | 0x04); // far above the 1 V sine
    h.arm(true, 0, 0);
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 10; ++i) {
        rig.clock.advance(3600LL * 1000 * kMs); // an hour between accesses
        EXPECT_EQ(h.busy(), 16);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(20));
    h.fetch();
    EXPECT_EQ(h.blockReady(), 0); // a fetch while busy makes nothing ready
    h.frontEnd(0x4C);             // a setting frame stops the capture
    EXPECT_EQ(h.busy(), 0);
}

TEST(DigitiserBlock, FetchAndSyncPulseUploadFromTheFirstPair) {
    Rig rig("ch1=saw:1000:1,ch2=triangle:1000:1");
    Host& h = rig.host;
    h.frontEnd(0xCC);
    h.blockRate(10);
    h.count(100); // one period of both signals
    h.arm(false, 0, 0);
    rig.clock.advance(2 * kMs);
    ASSERT_EQ(h.busy(), 0);
    h.fetch();
    h.beginUpload();
    const Pairs all = h.readPairs(100);
    for (int k = 0; k < 100; ++k) {
        const double saw = -1 + 2 * (k / 100.0);
        const double tri = k < 50 ? -1 + 4 * (k / 100.0) : 3 - 4 * (k / 100.0);
        ASSERT_NEAR(all[k][0], byteFor(saw, 4), 1) << k;
        ASSERT_NEAR(all[k][1], byteFor(tri, 4), 1) << k;
    }
    EXPECT_EQ(h.blockReady(), 0);
    // Reading past the block gives zero volts.
    EXPECT_EQ(h.readPairs(1)[0], (std::array<uint8_t, 2>{0x80, 0x80}));

    // A sync pulse restarts the upload at the first pair, in the middle as at the end.
    h.syncPulse();
    EXPECT_EQ(h.blockReady(), 100);
    EXPECT_EQ(h.readPairs(30), Pairs(all.begin(), all.begin() + 30));
    EXPECT_EQ(h.blockReady(), 70);
    h.syncPulse();
    EXPECT_EQ(h.readPairs(100), all);
    h.endUpload();

    // A second fetch makes the same block ready again; a new arm discards it.
    h.fetch();
    EXPECT_EQ(h.uploadBlock(100), all);
    h.arm(false, 0, 0);
    EXPECT_EQ(h.busy(), 16);
    h.fetch();
    EXPECT_EQ(h.blockReady(), 0);
}

TEST(DigitiserBlock, ASettingFrameStopsACapture) {
    const std::vector<std::vector<uint8_t>> frames = {
        {0x21, 0x02, 0x64, 0x00}, // count
        {0x22, 0x12, 0x00, 0x0A}, // rate
        {0x23, 0x01, 0x84},       // trigger
        {0x24, 0x01, 0xCC},       // front-end
    };
    for (const auto& frame : frames) {
        SCOPED_TRACE(::testing::Message() << "code " << (frame[0] & 0x1F));
        Rig rig("ch1=dc:1,ch2=dc:1");
        Host& h = rig.host;
        h.frontEnd(0xCC);
        h.blockRate(10);
        h.count(100);
        h.arm(false, 0, 0);
        rig.clock.advance(500 * kUs);
        EXPECT_EQ(h.busy(), 16);
        h.sendFrame(frame);
        EXPECT_EQ(h.busy(), 0);
        rig.clock.advance(2 * kMs);
        h.fetch();
        EXPECT_EQ(h.blockReady(), 0);
    }
}

// --- streamed capture ---------------------------------------------------------------------

TEST(DigitiserStream, PairsArriveAtTheSamplePeriodWhileTheGateIsHigh) {
    // Saw of 100 Hz on range 4: 25 samples per period at 0.4 ms.
    Rig rig("ch1=saw:100:1.2,ch2=dc:-0.5");
    Host& h = rig.host;
    h.frontEnd(0xCC);
    h.streamRate(2); // 2 x 0.2 ms
    h.count(0);      // endless
    h.arm(false, 0, 1);
    EXPECT_EQ(h.controlValue(), 5);  // the arm frame ended on the open gate
    EXPECT_EQ(h.busy(), 0);          // a stream is never busy
    EXPECT_EQ(h.streamWaiting(), 1); // pair 0 at the arm
    rig.clock.advance(400 * kUs - 1);
    EXPECT_EQ(h.streamWaiting(), 1);
    rig.clock.advance(1);
    EXPECT_EQ(h.streamWaiting(), 2);
    rig.clock.advance(3600 * kUs); // t = 4 ms
    EXPECT_EQ(h.streamWaiting(), 11);

    // The pairs come in order, channel 1 first, sampled at k x 0.4 ms.
    h.data(1);
    h.control(7);
    const Pairs first = h.readPairs(6, 7);
    h.control(5);
    for (int k = 0; k < 6; ++k) {
        const double saw = -1.2 + 2.4 * std::fmod(k * 0.4e-3 * 100, 1.0);
        EXPECT_NEAR(first[k][0], byteFor(saw, 4), 1) << k;
        EXPECT_EQ(first[k][1], byteFor(-0.5, 4)) << k;
    }
    EXPECT_EQ(h.streamWaiting(), 5);

    // Gate low from t = 4 ms to 8 ms: the pairs falling due meanwhile are not kept.
    h.control(4);
    rig.clock.advance(4 * kMs);
    EXPECT_EQ(h.streamWaiting(), 5);
    h.control(5);
    EXPECT_EQ(h.streamWaiting(), 5);
    rig.clock.advance(400 * kUs);
    EXPECT_EQ(h.streamWaiting(), 6);

    h.data(1);
    h.control(7);
    const Pairs rest = h.readPairs(6, 7);
    h.control(5);
    const int indexes[] = {6, 7, 8, 9, 10, 21}; // 21 = 8.4 ms / 0.4 ms
    for (int i = 0; i < 6; ++i) {
        const double saw = -1.2 + 2.4 * std::fmod(indexes[i] * 0.4e-3 * 100, 1.0);
        EXPECT_NEAR(rest[i][0], byteFor(saw, 4), 1) << indexes[i];
    }
    EXPECT_EQ(h.streamWaiting(), 0);
    EXPECT_EQ(h.readByte(0, 7), 0x80); // an empty FIFO reads as zero volts
}

TEST(DigitiserStream, CountFifoLimitAndStop) {
    {
        SCOPED_TRACE("a count of 5 ends the stream after 5 pairs");
        Rig rig("ch1=dc:1,ch2=dc:1");
        rig.host.streamRate(5); // 1 ms
        rig.host.count(5);
        rig.host.arm(false, 0, 1);
        rig.clock.advance(100 * kMs);
        EXPECT_EQ(rig.host.streamWaiting(), 5);
    }
    {
        SCOPED_TRACE("the FIFO holds 4096 pairs; later ones are lost");
        Rig rig("ch1=saw:1:1,ch2=dc:1");
        rig.host.frontEnd(0xCC);
        rig.host.streamRate(2);
        rig.host.count(0);
        rig.host.arm(false, 0, 1);
        rig.clock.advance(10'000 * kMs);
        EXPECT_EQ(rig.host.streamWaiting(), 4096);
        rig.host.data(1);
        rig.host.control(7);
        const Pairs p = rig.host.readPairs(4096, 7);
        rig.host.control(5);
        // The kept pairs are the first ones: the last of them was sampled at 4095 x 0.4 ms.
        EXPECT_NEAR(p[4095][0], byteFor(-1 + 2 * std::fmod(4095 * 0.4e-3, 1.0), 4), 1);
        rig.clock.advance(400 * kUs);
        EXPECT_EQ(rig.host.streamWaiting(), 1);
    }
    {
        SCOPED_TRACE("a triggered stream waits for the edge and the delay");
        Rig rig("ch1=square:10:1,ch2=dc:0");
        rig.host.frontEnd(0xCC);
        rig.host.streamRate(5);
        rig.host.trigger(0x80); // falling through 0 V on CH 1: at 50 ms
        rig.host.count(0);
        rig.host.arm(true, 8, 1); // 2 ms delay
        rig.clock.advance(52 * kMs - 1 * kUs);
        EXPECT_EQ(rig.host.streamWaiting(), 0);
        rig.clock.advance(2 * kUs); // sample 0 at 52 ms, the next at 53 ms
        EXPECT_EQ(rig.host.streamWaiting(), 1);
    }
    {
        SCOPED_TRACE("a setting frame stops the stream");
        Rig rig("ch1=dc:1,ch2=dc:1");
        rig.host.streamRate(5);
        rig.host.count(0);
        rig.host.arm(false, 0, 1);
        rig.clock.advance(3 * kMs);
        EXPECT_EQ(rig.host.streamWaiting(), 4);
        rig.host.trigger(0x84);
        rig.host.control(5);
        rig.clock.advance(10 * kMs);
        EXPECT_EQ(rig.host.streamWaiting(), 4); // kept, but no more
    }
}

TEST(DigitiserStream, ReadCountsUnderAccessCost) {
    // With a bus access costing 1 us, pairs keep arriving while the PC reads.
    Rig rig("ch1=dc:1,ch2=dc:1", 1000);
    rig.host.frontEnd(0x88);
    rig.host.streamRate(2);
    rig.host.count(0);
    rig.host.arm(false, 0, 1);
    rig.clock.advance(40 * kMs);
    const uint16_t waiting = rig.host.streamWaiting();
    EXPECT_GE(waiting, 100);
    EXPECT_LE(waiting, 102);
    rig.host.data(1);
    rig.host.control(7);
    const Pairs p = rig.host.readPairs(waiting, 7);
    rig.host.control(5);
    for (const auto& pair : p) {
        EXPECT_EQ(pair[0], byteFor(1, 0));
    }
}

} // namespace
} // namespace digitiser
