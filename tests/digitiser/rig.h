#pragma once
// A digitiser on a virtual clock with the test host, and the converter's model.

#include "digitiser.h"
#include "test_host.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace digitiser::test {

using Pairs = std::vector<std::array<uint8_t, 2>>;

constexpr int64_t kUs = 1000;
constexpr int64_t kMs = 1000 * kUs;
constexpr double kFullScaleV[8] = {30.0, 15.0, 6.0, 3.0, 1.5, 0.6, 0.3, 0.15};

inline EmulatorConfig configOf(const std::string& text) {
    std::string error;
    auto config = parseEmulatorConfig(text, &error);
    EXPECT_TRUE(config) << error;
    return config.value_or(EmulatorConfig{});
}

// The byte the converter gives for `volts` on range `range` (the model the README states).
inline int byteFor(double volts, int range) {
    const double counts = std::round(volts * 256.0 / (2.0 * kFullScaleV[range]));
    return static_cast<int>(std::clamp(counts, -128.0, 127.0)) + 128;
}

struct Rig {
    explicit Rig(const std::string& text, int64_t accessCostNs = 0)
        : clock(accessCostNs), dev(configOf(text), clock), host(dev) {}
    VirtualClock clock;
    Digitiser dev;
    Host host;

    // Block capture: settings, arm, wait, fetch, upload. Returns the pairs uploaded.
    Pairs block(uint8_t frontEnd, uint8_t rateCode, uint16_t n, bool triggered = false,
                uint8_t triggerByte = 0, uint16_t delay = 0) {
        host.frontEnd(frontEnd);
        host.blockRate(rateCode);
        host.count(n);
        host.trigger(triggerByte);
        host.arm(triggered, delay, 0);
        for (int i = 0; i < 1000 && host.busy() == 16; ++i) {
            clock.advance(1 * kMs);
        }
        EXPECT_EQ(host.busy(), 0);
        host.fetch();
        EXPECT_EQ(host.blockReady(), n);
        return host.uploadBlock(n);
    }
};

} // namespace digitiser::test
