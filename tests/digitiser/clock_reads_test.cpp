// The digitiser reads its clock only where time can show, yet every access is still charged,
// and a sequence of accesses in one transaction behaves as the same accesses one by one.

#include "rig.h"

#include <functional>
#include <gtest/gtest.h>
#include <ostream>

namespace digitiser {
namespace {

using namespace test;

// A virtual clock that counts how often it is read and how many accesses it was charged.
class CountingClock final : public Clock {
public:
    int64_t nowNs() override {
        ++reads;
        return now;
    }
    void onAccess() override {
        ++accesses;
        now += 1000;
    }
    int64_t now = 0;
    int reads = 0;
    int accesses = 0;
};

struct CountingRig {
    explicit CountingRig(const std::string& text) : dev(configOf(text), clock), host(dev) {}
    CountingClock clock;
    Digitiser dev;
    Host host;
};

// A captured block of `n` pairs at 2 us, fetched and ready for upload.
void readyBlock(CountingRig& r, uint16_t n) {
    r.host.frontEnd(0x88);
    r.host.blockRate(1);
    r.host.count(n);
    r.host.arm(false, 0, 0);
    r.clock.now += 5 * kMs; // 1000 pairs at 2 us
    ASSERT_EQ(r.host.busy(), 0);
    r.host.fetch();
}

struct ReadsCase {
    const char* name;
    std::function<void(CountingRig&)> setUp;
    std::function<void(CountingRig&)> act;
    int accesses;  // register accesses of `act`
    int maxReads;  // clock reads it may cost
};

const ReadsCase kReadsCases[] = {
    {"SettingFrameWhileIdleReadsAtItsEndOnly", [](CountingRig&) {},
     [](CountingRig& r) { r.host.frontEnd(0x88); }, -1, 1},
    {"FrameDuringABlockCaptureReadsAtItsEndOnly",
     [](CountingRig& r) {
         r.host.blockRate(10);
         r.host.count(60000);
         r.host.arm(false, 0, 0);
     },
     [](CountingRig& r) { r.host.trigger(0x80); }, -1, 1},
    {"BusyPollDuringABlockCaptureReadsOnce",
     [](CountingRig& r) {
         r.host.blockRate(10);
         r.host.count(60000);
         r.host.arm(false, 0, 0);
     },
     [](CountingRig& r) { EXPECT_EQ(r.host.busy(), 16); }, 7, 1},
    // data, control; two sync pulses of three writes; 12 a pair; the two closing writes.
    {"BlockUploadReadsNone", [](CountingRig& r) { readyBlock(r, 1000); },
     [](CountingRig& r) { EXPECT_EQ(r.host.uploadBlock(1000).size(), 1000u); },
     2 + 6 + 12 * 1000 + 2, 0},
};

void PrintTo(const ReadsCase& c, std::ostream* os) {
    *os << c.name;
}

class ClockReads : public ::testing::TestWithParam<ReadsCase> {};

TEST_P(ClockReads, OnlyWhereTimeCanShowWhileEveryAccessIsCharged) {
    const ReadsCase& c = GetParam();
    CountingRig r("ch1=dc:1,ch2=dc:-1");
    c.setUp(r);
    const int reads0 = r.clock.reads;
    const int accesses0 = r.clock.accesses;
    c.act(r);
    EXPECT_LE(r.clock.reads - reads0, c.maxReads);
    if (c.accesses >= 0) {
        EXPECT_EQ(r.clock.accesses - accesses0, c.accesses);
    } else {
        EXPECT_GT(r.clock.accesses - accesses0, 100); // a frame is a hundred accesses and more
    }
}

INSTANTIATE_TEST_SUITE_P(Digitiser, ClockReads, ::testing::ValuesIn(kReadsCases),
                         [](const auto& p) { return std::string(p.param.name); });

// The accesses of a block upload as the PC puts them on the port.
std::vector<RegisterAccess> uploadAccesses(size_t pairs) {
    std::vector<RegisterAccess> a;
    auto w = [&](uint8_t reg, uint8_t v) { a.push_back({reg, v, true}); };
    w(0, 1);
    w(2, 7);
    for (int i = 0; i < 2; ++i) {
        w(0, 1);
        w(2, 15);
        w(2, 7);
    }
    for (size_t i = 0; i < 2 * pairs; ++i) {
        w(0, 0);
        w(2, 15);
        a.push_back({1, 0, false});
        w(0, 1);
        a.push_back({1, 0, false});
        w(2, 7);
    }
    w(2, 5);
    w(2, 4);
    return a;
}

// A sine on both channels, so that a pair out of place or a byte of another time shows.
TEST(DigitiserTransfer, GivesWhatSingleAccessesGive) {
    const std::string inputs = "ch1=sine:1000:1,ch2=saw:700:1:0.2";
    Rig single(inputs, 1000);
    Rig batched(inputs, 1000);
    for (Rig* r : {&single, &batched}) {
        r->host.frontEnd(0xCC);
        r->host.blockRate(2);
        r->host.count(500);
        r->host.arm(false, 0, 0);
        r->clock.advance(2 * kMs);
        ASSERT_EQ(r->host.busy(), 0);
        r->host.fetch();
    }
    const Pairs want = single.host.uploadBlock(500);

    std::vector<RegisterAccess> a = uploadAccesses(500);
    batched.dev.transfer(a.data(), a.size());
    Pairs got(500);
    for (size_t i = 0; i < 2 * got.size(); ++i) {
        const size_t at = 8 + 6 * i;
        const uint8_t s1 = a[at + 2].value, s2 = a[at + 4].value;
        const uint8_t low = static_cast<uint8_t>(((s1 & 0xE8) + 8) >> 4);
        const uint8_t high = static_cast<uint8_t>(((s2 & 0xE8) + 8) & 0xF0);
        got[i / 2][i % 2] = static_cast<uint8_t>((high | low) ^ 0x88);
    }
    EXPECT_EQ(got, want);
    EXPECT_EQ(batched.clock.nowNs(), single.clock.nowNs()); // each access charged once
    EXPECT_NE(want.front(), want.back());
    // The upload was closed by the sequence's last writes: a frame is taken at once.
    batched.host.frontEnd(0x00);
    EXPECT_EQ(batched.dev.settings().frontEnd, 0x00);
}

// The gate changes with no read of the FIFO between: the pairs that fell due before the change
// meet the gate as it was until then, those after it the gate as it is now.
TEST(DigitiserStream, AGateChangeCountsFromItsOwnAccess) {
    struct Case {
        uint8_t before, after;
        uint16_t waiting; // after 4 ms before the change and 2 ms after it, at 0.4 ms a pair
    };
    for (const Case c : {Case{4, 5, 1 + 5}, Case{5, 4, 1 + 10}, Case{5, 5, 1 + 15}}) {
        Rig rig("ch1=dc:1,ch2=dc:-1");
        Host& h = rig.host;
        h.streamRate(2);
        h.count(0);
        h.arm(false, 0, 1); // pair 0 at the arm
        h.control(c.before);
        rig.clock.advance(4 * kMs);
        h.control(c.after);
        rig.clock.advance(2 * kMs);
        h.control(5); // the count is read on the open gate
        EXPECT_EQ(h.streamWaiting(), c.waiting) << int(c.before) << " then " << int(c.after);
    }
}

} // namespace
} // namespace digitiser
