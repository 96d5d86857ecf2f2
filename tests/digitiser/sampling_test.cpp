// The block's bytes filled run by run against the converter evaluated at every sample.

#include "rig.h"
#include "sampling.h"

#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace digitiser {
namespace {

struct FillCase {
    const char* signal; // one QVAPORT_EMULATOR item for ch1
    unsigned range;
    bool dc;
    int64_t firstNs;
    int64_t periodNs;
    uint32_t n;
};

// Fills with stride 2 over a marked buffer: every even byte must be the converter's byte at
// that sample, every odd one untouched.
void expectSameAsEverySample(const Converter& c, const FillCase& f, const std::string& what) {
    std::vector<uint8_t> out(2 * static_cast<size_t>(f.n), 0xA5);
    fillSamples(c, f.firstNs, f.periodNs, f.n, out.data(), 2);
    for (uint32_t k = 0; k < f.n; ++k) {
        const double t = secondsOf(f.firstNs + static_cast<int64_t>(k) * f.periodNs);
        ASSERT_EQ(out[2 * k], c.byteOf(c.clean(t))) << what << ", sample " << k;
        ASSERT_EQ(out[2 * k + 1], 0xA5) << what << ", sample " << k;
    }
}

TEST(DigitiserSampling, RunsGiveTheBytesOfEverySample) {
    constexpr int64_t kHourNs = 3'600'000'000'000;
    const FillCase cases[] = {
        {"ch1=sine:50:20", 0, true, 1'000'000, 1000, 16384},      // the default input
        {"ch1=triangle:20:10:-5", 0, true, 123'456, 1000, 16384}, // the default ch2
        {"ch1=triangle:20:10:-5", 2, false, 7, 2000, 16384},      // AC: the offset removed
        {"ch1=sine:50:20", 7, true, 0, 1000, 30000},              // clipped most of the time
        {"ch1=sine:1000:1.4:0.3", 4, false, kHourNs, 1000, 8192}, // late: coarse phase
        {"ch1=sine:1000000:5", 1, true, 0, 1000, 4096},           // faster than the samples
        {"ch1=sine:0.5:3:1", 3, true, 5 * kHourNs, 65535000, 4096},
        // Centuries in: t itself is coarser than a sample, so the bytes jump between runs.
        {"ch1=sine:50:20", 0, true, 9'000'000'000'000'000'000, 1000, 16384},
        {"ch1=dc:0.1171875", 0, true, 0, 1000, 1000}, // on a rounding boundary
        {"ch1=dc:-7.5", 5, false, 0, 1000, 1000},
        {"ch1=square:333:2:0.1", 3, true, 0, 1000, 8192},
        {"ch1=saw:77:4", 2, true, 999, 3000, 8192},
        {"ch1=sine:50:0", 0, true, 0, 1000, 100},
        {"ch1=sine:50:20", 0, true, 0, 1000, 1},
        {"ch1=sine:50:20", 0, true, 0, 1000, 0},
    };
    for (const FillCase& f : cases) {
        const EmulatorConfig config = test::configOf(f.signal);
        expectSameAsEverySample(converterFor(config.ch1, f.range, f.dc), f, f.signal);
    }
}

TEST(DigitiserSampling, RandomSinesAndTrianglesGiveTheBytesOfEverySample) {
    std::mt19937_64 rng(20261218);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 0; i < 300; ++i) {
        Signal s;
        s.shape = i % 2 == 0 ? Signal::Shape::Sine : Signal::Shape::Triangle;
        s.frequencyHz = std::pow(10.0, 5.0 * unit(rng)); // 1 Hz to 100 kHz
        s.amplitudeV = 30.0 * unit(rng);
        s.offsetV = 20.0 * unit(rng) - 10.0;
        const FillCase f{"random",
                         static_cast<unsigned>(i % 8),
                         i % 3 != 0,
                         static_cast<int64_t>(1e11 * unit(rng)),
                         1000 * (1 + static_cast<int64_t>(i % 5)),
                         2048};
        expectSameAsEverySample(converterFor(s, f.range, f.dc), f,
                                "random case " + std::to_string(i));
    }
}

} // namespace
} // namespace digitiser
