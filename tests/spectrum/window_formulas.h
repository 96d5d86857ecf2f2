/*
 * Gives the expected weight of sample i in an n-point window, with the type numbered as in the
 * setup dialog's window list; unlisted types weigh 1.
 */
#pragma once
// The window definitions, evaluated independently of the library: single-precision
// constants, double-precision cosines, one rounding to float at the end.

#include <cmath>
#include <numbers>

namespace spectrum::test {

// Needs n of at least 2, since types 1 to 4 divide by n - 1.
inline float windowFormula(int type, int i, int n) {
    const double m = n - 1;
    const double pi = std::numbers::pi;
    switch (type) {
    case 1:
        return static_cast<float>(0.54f - 0.46f * std::cos(2 * pi * i / m));
    case 2:
        return static_cast<float>(0.5f - 0.5f * std::cos(2 * pi * i / m));
    case 3: {
        const float d = 2.0f / static_cast<float>(n - 1);
        return i <= (n - 1) / 2 ? static_cast<float>(i) * d : 2.0f - static_cast<float>(i) * d;
    }
    case 4:
        return static_cast<float>(0.42f - 0.5f * std::cos(2 * pi * i / m) +
                                  0.08f * std::cos(4 * pi * i / m));
    case 5:
        // Divides by n, not n - 1, so the peak of 1 falls exactly on i = n / 2 for even n.
        return static_cast<float>(0.35875f - 0.48829f * std::cos(2 * pi * i / n) +
                                  0.14128f * std::cos(4 * pi * i / n) -
                                  0.01168f * std::cos(6 * pi * i / n));
    default:
        return 1.0f;
    }
}

} // namespace spectrum::test
