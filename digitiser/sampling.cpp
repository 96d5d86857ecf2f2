#include "sampling.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace digitiser {
namespace {

// Full scale of the range indexes, in volts.
constexpr std::array<double, 8> kFullScaleV = {30.0, 15.0, 6.0, 3.0, 1.5, 0.6, 0.3, 0.15};

// A bound on how fast the signal can change, in volts per cycle, or a negative value for a shape
// with jumps (no run can be proven from one sample).
double voltsPerCycle(const Signal& s) {
    switch (s.shape) {
    case Signal::Shape::Dc:
        return 0;
    case Signal::Shape::Sine:
        return 2.0 * std::numbers::pi * std::fabs(s.amplitudeV);
    case Signal::Shape::Triangle:
        return 4.0 * std::fabs(s.amplitudeV);
    case Signal::Shape::Square:
    case Signal::Shape::Saw:
        break;
    }
    return -1;
}

} // namespace

uint8_t Converter::byteOf(double volts) const {
    const double counts = std::clamp(std::round(volts * countsPerV), -128.0, 127.0);
    return static_cast<uint8_t>(static_cast<int>(counts) + 128);
}

Converter converterFor(const Signal& signal, unsigned rangeIndex, bool dc) {
    Converter c;
    c.signal = &signal;
    c.shiftV = dc ? 0.0 : signal.offsetV;
    c.countsPerV = 256.0 / (2.0 * kFullScaleV[rangeIndex & 7]);
    return c;
}

// Each sample's counts x = clean(t) * countsPerV is computed as byteOf computes it, so it is
// the exact signal's counts plus a rounding error of at most `err`. Two proofs let a run of
// samples take the byte of one without evaluating them:
// - the exact signal moves by at most `perSample` counts a sample, so while j * perSample +
//   2 * err stays below x's distance to the nearest half count (where the rounding changes),
//   the next j samples give x's byte;
// - between two of its turning points the exact signal is monotonic, so where the samples at
//   both ends of such a window give the same byte, each more than 2 * err from a half count,
//   every sample between gives it too (its exact counts lie between those of the ends).
void fillSamples(const Converter& c, int64_t firstNs, int64_t periodNs, uint32_t n, uint8_t* out,
                 size_t stride) {
    const Signal& s = *c.signal;
    const double perCycle = voltsPerCycle(s);
    const auto secondsAt = [&](uint32_t k) {
        return secondsOf(firstNs + static_cast<int64_t>(k) * periodNs);
    };
    const auto countsAt = [&](uint32_t k) { return c.clean(secondsAt(k)) * c.countsPerV; };
    const auto byteOfCounts = [](double x) {
        return static_cast<uint8_t>(static_cast<int>(std::clamp(std::round(x), -128.0, 127.0)) +
                                    128);
    };
    if (perCycle < 0 || n == 0) {
        for (uint32_t k = 0; k < n; ++k) {
            out[k * stride] = byteOfCounts(countsAt(k));
        }
        return;
    }
    // Rounding error of t, of the cycles and the phase taken from them, of the shape's
    // arithmetic and of the scaling, with a wide margin (the terms are each a few units of
    // 2^-52 of their size; 2^-40 leaves a factor of 4096).
    const double lastS = std::max(std::fabs(secondsAt(0)), std::fabs(secondsAt(n - 1)));
    const double maxCycles = s.frequencyHz * lastS + 1.0;
    const double cyclesErr = maxCycles * 0x1.0p-40;
    const double err = c.countsPerV *
                       (perCycle * maxCycles + std::fabs(s.amplitudeV) + std::fabs(s.offsetV) +
                        std::fabs(c.shiftV) + 1.0) *
                       0x1.0p-40;
    const double periodS = static_cast<double>(periodNs) * 1e-9;
    const double cyclesPerSample = s.frequencyHz * periodS * (1.0 + 0x1.0p-40);
    const double perSample = perCycle * cyclesPerSample * c.countsPerV;
    // Turning points: a sine's at a quarter and three quarters of its cycle, a triangle's at
    // its start and half way.
    const double turnAt = s.shape == Signal::Shape::Sine ? 0.25 : 0.0;
    const auto monotonic = [&](uint32_t from, uint32_t to) {
        const double cycles = s.frequencyHz * secondsAt(from);
        const double lo = cycles - 2.0 * cyclesErr;
        const double hi =
            cycles + static_cast<double>(to - from) * cyclesPerSample + 2.0 * cyclesErr;
        return std::floor(2.0 * (lo - turnAt)) == std::floor(2.0 * (hi - turnAt));
    };
    const auto margin = [&](double x) { return std::fabs(x - std::floor(x) - 0.5) - 2.0 * err; };
    const auto fill = [&](uint32_t from, uint32_t to, uint8_t b) { // samples from..to-1
        for (uint32_t k = from; k < to; ++k) {
            out[k * stride] = b;
        }
    };

    uint32_t window = 8; // the next window tried; grows while windows hold
    uint32_t k = 0;
    double x = countsAt(0);
    for (;;) {
        const uint8_t b = byteOfCounts(x);
        out[k * stride] = b;
        const double d = margin(x);
        uint32_t next = k + 1; // the first sample not yet known
        if (d > 0) {
            const double more = perSample > 0 ? std::floor(d / perSample) : static_cast<double>(n);
            next += static_cast<uint32_t>(std::min(more, static_cast<double>(n - next)));
            fill(k + 1, next, b);
            if (next < n && perSample > 0) {
                const uint32_t end = std::min(n - 1, std::max(k + window, next));
                if (monotonic(k, end)) {
                    const double xEnd = countsAt(end);
                    if (byteOfCounts(xEnd) == b && margin(xEnd) > 0) {
                        fill(next, end, b);
                        k = end;
                        x = xEnd;
                        window = std::min<uint32_t>(2 * window, 1u << 20);
                        continue;
                    }
                }
                window = std::max<uint32_t>(8, window / 4);
            }
        }
        if (next >= n) {
            return;
        }
        k = next;
        x = countsAt(k);
    }
}

} // namespace digitiser
