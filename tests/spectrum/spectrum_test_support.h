#pragma once
// Frames of samples for the analyzer tests.

#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

namespace spectrum::test {

// amplitude counts * cos(2 pi bin i / n + phase), rounded to counts.
inline std::vector<int16_t> cosineFrame(int n, double bin, double amplitude, double phase = 0.0) {
    std::vector<int16_t> s(n);
    for (int i = 0; i < n; ++i) {
        s[i] = static_cast<int16_t>(
            std::lround(amplitude * std::cos(2 * std::numbers::pi * bin * i / n + phase)));
    }
    return s;
}

inline std::vector<int16_t> randomFrame(int n, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> counts(-2000, 2000);
    std::vector<int16_t> s(n);
    for (auto& v : s) {
        v = static_cast<int16_t>(counts(rng));
    }
    return s;
}

} // namespace spectrum::test
