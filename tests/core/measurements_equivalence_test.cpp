// The measurements give bit for bit what the plain walk gives (support/plain_measurements.h).

#include "core/measurements.h"
#include "support/plain_measurements.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace {

// Differences as text, readings compared by their bits.
std::string Differences(const core::Measurements& a, const core::Measurements& b) {
    std::string out;
    const auto field = [&](const char* name, float x, float y) {
        if (std::bit_cast<uint32_t>(x) != std::bit_cast<uint32_t>(y)) {
            out += std::string(name) + " " + std::to_string(x) + " vs " + std::to_string(y) + "; ";
        }
    };
    field("vrms", a.vrms, b.vrms);
    field("vdc", a.vdc, b.vdc);
    field("vpp", a.vpp, b.vpp);
    field("vpk", a.vpk, b.vpk);
    field("vmin", a.vmin, b.vmin);
    field("vdb", a.vdb, b.vdb);
    field("period", a.period, b.period);
    field("frequency", a.frequency, b.frequency);
    if (a.sampleCount != b.sampleCount) {
        out += "sampleCount; ";
    }
    return out;
}

// Signals that reach every branch: noisy sines and squares around the mean (many crossings,
// runs equal to the mean), slow ramps (one or two crossings), swings of 8 and 9 counts,
// constants, the converter's ends and the whole 16-bit range.
std::vector<int16_t> Signal(int kind, int n, std::mt19937& rng) {
    std::vector<int16_t> s(static_cast<std::size_t>(n));
    std::uniform_real_distribution<double> unit(0, 1);
    const double period = 3 + unit(rng) * 900;
    const double amplitude = 1 + unit(rng) * 127;
    const int offset = static_cast<int>(unit(rng) * 60) - 30;
    std::uniform_int_distribution<int> noise(-2, 2);
    for (int i = 0; i < n; ++i) {
        const double phase = 2 * M_PI * i / period;
        int v = 0;
        switch (kind) {
        case 0:
            v = static_cast<int>(std::lround(amplitude * std::sin(phase))) + noise(rng);
            break;
        case 1:
            v = (std::sin(phase) >= 0 ? 1 : -1) * static_cast<int>(amplitude) + offset;
            break;
        case 2:
            v = offset + (i * 3) / std::max(1, n);
            break; // no swing to speak of
        case 3:
            v = (i % 17 < 8 ? 0 : 8 + (i / 1000) % 2) + offset;
            break; // swing 8 or 9
        case 4:
            v = offset;
            break;
        case 5:
            v = std::uniform_int_distribution<int>(-32768, 32767)(rng);
            break;
        case 6:
            v = (i < n / 3 ? -128 : (i < 2 * n / 3 ? 127 : offset));
            break; // two crossings
        default:
            v = noise(rng) * 3 + offset;
            break; // noise at the mean
        }
        s[static_cast<std::size_t>(i)] =
            static_cast<int16_t>(kind == 5 ? v : std::clamp(v, -128, 127));
    }
    return s;
}

TEST(MeasurementsEquivalence, EqualsThePlainWalkBitForBit) {
    std::mt19937 rng(20261218);
    const int lengths[] = {1, 2, 9, 201, 500, 1000, 4097, 16384, 32766};
    for (int round = 0; round < 6; ++round) {
        for (const int length : lengths) {
            for (int kind = 0; kind < 8; ++kind) {
                const std::vector<int16_t> samples = Signal(kind, length, rng);
                core::SweepSettings sweep;
                sweep.recordLength = round == 5 ? length + 7 : length; // longer than the array
                sweep.location = static_cast<int16_t>(round == 4 ? length / 120 : 0);
                sweep.sampleIntervalNs = 1000 << (round % 4);
                core::ChannelSettings channel;
                channel.vdivIndex = static_cast<int16_t>(round % 8);
                channel.probeIndex = static_cast<int16_t>(kind % 6);
                channel.offsetVolts = round == 3 ? -0.25f : 0.0f;
                core::Measurements ours;
                core::Measurements plain;
                ours.Measure(samples, sweep, channel, 256);
                coretest::PlainMeasure(plain, samples, sweep, channel, 256);
                EXPECT_EQ(Differences(ours, plain), "")
                    << "length " << length << " kind " << kind << " round " << round;
            }
        }
    }
}

} // namespace
