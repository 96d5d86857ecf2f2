// A sequence of accesses in one transfer against the same accesses one at a time, in and around
// a block upload, where the transfer takes the upload's accesses by a path of its own.

#include "rig.h"

#include <gtest/gtest.h>
#include <vector>

namespace digitiser {
namespace {

using Seq = std::vector<RegisterAccess>;

RegisterAccess W(uint8_t reg, uint8_t v) {
    return {reg, v, true};
}
RegisterAccess R(uint8_t reg) {
    return {reg, 0, false};
}

Seq operator+(Seq a, const Seq& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// One byte strobed on control c with SEL `sel`, as the port-access device does it.
Seq strobe(uint8_t sel, uint8_t c = 7, int times = 1) {
    Seq s;
    for (int i = 0; i < times; ++i) {
        s = s + Seq{W(0, uint8_t(sel << 1)),
                    W(2, uint8_t(c | 8)),
                    R(1),
                    W(0, uint8_t((sel << 1) | 1)),
                    R(1),
                    W(2, c)};
    }
    return s;
}

const Seq kBegin = {W(0, 1), W(2, 7), W(2, 15), W(2, 7), W(2, 15), W(2, 7)};
const Seq kClose = {W(2, 5), W(2, 4)};

struct UploadCase {
    const char* name;
    Seq accesses;
};

// What a rig shows afterwards, through single accesses: two more pairs, the pairs still ready,
// then the closing writes and a count frame, which only a closed upload lets through.
struct After {
    test::Pairs pairs;
    uint16_t ready = 0;
    uint8_t status = 0;
    int frames = 0;
    uint16_t count = 0;
    bool operator==(const After&) const = default;
};

After probe(test::Rig& rig) {
    After a;
    a.pairs = rig.host.readPairs(2);
    a.ready = rig.host.blockReady();
    rig.host.endUpload();
    rig.host.count(321);
    a.status = rig.host.status();
    a.frames = rig.dev.settings().framesTaken;
    a.count = rig.dev.settings().count;
    return a;
}

TEST(DigitiserUploadTransfer, OneTransferReadsAsSingleAccesses) {
    const UploadCase cases[] = {
        {"whole upload", kBegin + strobe(0, 7, 6) + Seq{R(0), R(2), R(1)} + kClose + Seq{R(1)}},
        {"restarted by a sync pulse",
         kBegin + strobe(0, 7, 3) + Seq{W(0, 1), W(2, 15), W(2, 7)} + strobe(0, 7, 4)},
        {"one sync pulse only", Seq{W(0, 1), W(2, 7), W(2, 15), W(2, 7)} + strobe(0, 7, 3)},
        {"count read mid upload",
         kBegin + strobe(0, 7, 2) + strobe(2) + strobe(0, 7, 2) + strobe(2, 7, 2)},
        {"busy byte mid upload", kBegin + strobe(0) + strobe(3) + strobe(0)},
        {"past the block", kBegin + strobe(0, 7, 14)},
        {"strobes on 5, then 4",
         kBegin + Seq{W(2, 5)} + strobe(0, 5, 3) + Seq{R(1), W(2, 4)} + strobe(0, 4, 2)},
        {"7 to 4 does not close", kBegin + strobe(0) + Seq{W(2, 4), R(1)} + strobe(0, 4, 2) +
                                      Seq{W(2, 5), W(2, 7), W(2, 5), W(2, 4)} + strobe(0, 4)},
        {"closed, reopened", kBegin + strobe(0) + kClose + strobe(0, 4) + kBegin + strobe(0, 7, 2)},
        {"SEL written without a strobe",
         kBegin + Seq{W(0, 4), W(0, 0)} + strobe(0) + Seq{W(0, 5), R(0), R(1)} + strobe(2, 7, 1)},
        {"status half shown",
         kBegin + Seq{W(0, 0), W(2, 15), R(1), R(1), W(0, 1), R(1), W(0, 0), R(1), W(2, 7), R(1)}},
        {"other registers", kBegin + Seq{W(1, 0x55), R(3), W(3, 9), R(2), R(0)} + strobe(0)},
        {"strobe raised with SCLK", kBegin + Seq{W(0, 0), W(2, 13), R(1), W(0, 1), R(1), W(2, 7)}},
    };
    for (const UploadCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::Rig batched("");
        test::Rig single("");
        for (test::Rig* rig : {&batched, &single}) {
            rig->block(0x00, 0, 5);
        }
        Seq got = c.accesses;
        batched.dev.transfer(got.data(), got.size());
        for (size_t i = 0; i < c.accesses.size(); ++i) {
            const RegisterAccess& a = c.accesses[i];
            if (a.write) {
                single.dev.writeRegister(a.reg, a.value);
            } else {
                EXPECT_EQ(got[i].value, single.dev.readRegister(a.reg)) << "access " << i;
            }
        }
        EXPECT_TRUE(probe(batched) == probe(single));
    }
}

} // namespace
} // namespace digitiser
