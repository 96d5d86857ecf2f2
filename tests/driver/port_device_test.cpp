// The port-access device over a register bus: what each request does on the registers, and
// what it answers, against a bus that records and answers from a script.

#include "port_access_driver.h"

#include <cstring>
#include <deque>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace qvaport::test {
namespace {

// The status a digitiser shows for a 4-bit half: bit 7 inverted, then bits 6, 5 and 3.
uint8_t statusOfHalf(unsigned n) {
    return static_cast<uint8_t>(((n & 8) ? 0 : 0x80) | ((n & 4) ? 0x40 : 0) | ((n & 2) ? 0x20 : 0) |
                                ((n & 1) ? 0x08 : 0));
}

class ScriptedBus final : public port::RegisterBus {
public:
    ScriptedBus(std::string* ops, std::deque<uint8_t>* statuses) : ops_(ops), statuses_(statuses) {}
    uint8_t read(port::Register reg) override {
        *ops_ += std::string(reg == port::kData ? "D" : reg == port::kStatus ? "S" : "C") + "? ";
        if (reg != port::kStatus || statuses_->empty()) {
            return 0;
        }
        const uint8_t v = statuses_->front();
        statuses_->pop_front();
        return v;
    }
    void write(port::Register reg, uint8_t value) override {
        *ops_ += std::string(reg == port::kData     ? "D="
                             : reg == port::kStatus ? "S="
                                                    : "C=") +
                 std::to_string(value) + " ";
    }

private:
    std::string* ops_;
    std::deque<uint8_t>* statuses_;
};

class PortDevice : public ::testing::Test {
protected:
    PortDevice() : device(std::make_unique<ScriptedBus>(&ops, &statuses)) {}

    // The statuses that present `bytes`, each as its low and its high half.
    void present(std::initializer_list<uint8_t> bytes) {
        for (const uint8_t b : bytes) {
            statuses.push_back(statusOfHalf(b & 0x0F));
            statuses.push_back(statusOfHalf(b >> 4));
        }
    }
    bool request(uint32_t code, std::vector<uint8_t> in, size_t outSize) {
        out.assign(outSize, 0xEE);
        returned = 99;
        return device.control(code, in.data(), in.size(), out.data(), out.size(), &returned);
    }
    static std::vector<uint8_t> u32(uint32_t v) {
        std::vector<uint8_t> b(4);
        std::memcpy(b.data(), &v, 4);
        return b;
    }
    static std::vector<uint8_t> write(uint32_t reg, uint8_t value) {
        std::vector<uint8_t> b = u32(reg);
        b.push_back(value);
        return b;
    }
    std::string take() {
        std::string s = ops;
        ops.clear();
        if (!s.empty()) {
            s.pop_back();
        }
        return s;
    }

    std::string ops;
    std::deque<uint8_t> statuses;
    port::PortAccessDriver device;
    std::vector<uint8_t> out;
    size_t returned = 0;
};

TEST_F(PortDevice, RegisterRequests) {
    statuses = {0x5A};
    ASSERT_TRUE(request(port::kPortRead, u32(1), 1));
    EXPECT_EQ(take(), "S?");
    EXPECT_EQ(out[0], 0x5A);
    EXPECT_EQ(returned, 1u);
    // Absolute addresses name their register by their two low bits: port_base reads as data,
    // control_port writes as control.
    ASSERT_TRUE(request(port::kPortRead, u32(0x278), 1));
    ASSERT_TRUE(request(port::kPortWrite, write(0x27A, 5), 0));
    ASSERT_TRUE(request(port::kPortWrite, write(2, 7), 0));
    ASSERT_TRUE(request(port::kPortWrite, write(0, 1), 0));
    EXPECT_EQ(take(), "D? C=5 C=7 D=1");
    // No register 3, and the status register is not written.
    EXPECT_FALSE(request(port::kPortRead, u32(3), 1));
    EXPECT_FALSE(request(port::kPortWrite, write(1, 0), 0));
    EXPECT_FALSE(request(0x9C416404, u32(1), 1)); // not one of the five
    EXPECT_EQ(take(), "");
    EXPECT_EQ(returned, 0u);
}

// A count is two strobed bytes of SEL 1 (streamed) or 2 (block), low byte first, on the
// control value in force; the busy byte is one of SEL 3. Each ends with data := 1.
TEST_F(PortDevice, CountsAndTheBusyByte) {
    const struct {
        uint32_t code;
        uint32_t arg;
        uint8_t control;
        std::initializer_list<uint8_t> bytes;
        const char* ops;
        uint32_t answer;
    } cases[] = {
        {port::kSamplesWaiting,
         1,
         5,
         {0x3C, 0x01},
         "D=2 C=13 S? D=3 S? C=5 D=2 C=13 S? D=3 S? C=5 D=1",
         0x013C},
        {port::kSamplesWaiting,
         0,
         4,
         {0xE9, 0x03},
         "D=4 C=12 S? D=5 S? C=4 D=4 C=12 S? D=5 S? C=4 D=1",
         1001},
        {port::kDevStatus, 1, 4, {16}, "D=6 C=12 S? D=7 S? C=4 D=1", 16},
        {port::kDevStatus, 1, 5, {0}, "D=6 C=13 S? D=7 S? C=5 D=1", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ops);
        ASSERT_TRUE(request(port::kPortWrite, write(2, c.control), 0));
        take();
        present(c.bytes);
        ASSERT_TRUE(request(c.code, u32(c.arg), 2));
        EXPECT_EQ(take(), c.ops);
        const uint32_t got = c.code == port::kDevStatus ? out[0] : uint32_t(out[0] | out[1] << 8);
        EXPECT_EQ(got, c.answer);
        EXPECT_EQ(returned, c.code == port::kDevStatus ? 1u : 2u);
    }
}

// A block read strobes the pairs the last count promised and no more: on 7 while the stream
// gate is open or during an upload, else on 5.
TEST_F(PortDevice, BlockReadsDeliverWhatTheCountPromised) {
    ASSERT_TRUE(request(port::kPortWrite, write(2, 5), 0));
    present({3, 0}); // three pairs waiting
    ASSERT_TRUE(request(port::kSamplesWaiting, u32(1), 2));
    take();
    present({0x12, 0x34, 0x56, 0x78});
    ASSERT_TRUE(request(port::kReadBlock, u32(2), 1000));
    EXPECT_EQ(returned, 4u);
    EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + 4),
              (std::vector<uint8_t>{0x12, 0x34, 0x56, 0x78}));
    std::string strobes;
    for (int i = 0; i < 4; ++i) {
        strobes += " D=0 C=15 S? D=1 S? C=7";
    }
    EXPECT_EQ(take(), "D=1 C=7" + strobes);
    present({0x9A, 0xBC});
    ASSERT_TRUE(request(port::kReadBlock, u32(5), 1000)); // one pair is left
    EXPECT_EQ(returned, 2u);
    EXPECT_EQ(take(), "D=1 C=7 D=0 C=15 S? D=1 S? C=7 D=0 C=15 S? D=1 S? C=7");
    ASSERT_TRUE(request(port::kReadBlock, u32(1), 1000)); // none: nothing on the wire
    EXPECT_EQ(returned, 0u);
    EXPECT_EQ(take(), "");

    ASSERT_TRUE(request(port::kPortWrite, write(2, 4), 0)); // the gate closed
    present({1, 0});
    ASSERT_TRUE(request(port::kSamplesWaiting, u32(1), 2));
    take();
    present({0xAB, 0xCD});
    ASSERT_TRUE(request(port::kReadBlock, u32(1), 1000));
    EXPECT_EQ(take(), "D=1 C=5 D=0 C=13 S? D=1 S? C=5 D=0 C=13 S? D=1 S? C=5");
    EXPECT_EQ(out[0], 0xAB);
    EXPECT_EQ(out[1], 0xCD);

    // Outside 1 to 500 pairs the request fails.
    EXPECT_FALSE(request(port::kReadBlock, u32(0), 1000));
    EXPECT_FALSE(request(port::kReadBlock, u32(501), 1000));
    EXPECT_EQ(take(), "");
}

} // namespace
} // namespace qvaport::test
