/*
 * Computes the window coefficients by one switch over the type, each case writing n floats
 * straight into the caller's array and keeping nothing between calls.
 */
#include "window_functions.h"

#include <cmath>

namespace spectrum {

void fillWindow(float* w, int n, int type) {
    // The coefficients are single-precision constants; the cosines are taken in double
    // precision and only the result is rounded to float.
    const double twoPi = 8.0 * std::atan(1.0);
    // The symmetric cases divide by m, hence the need for n >= 2.
    const int m = n - 1;
    switch (type) {
    case kWindowHamming:
        for (int i = 0; i < n; ++i) {
            w[i] = static_cast<float>(0.54f - 0.46f * std::cos(twoPi * i / m));
        }
        break;
    case kWindowHanning:
        for (int i = 0; i < n; ++i) {
            w[i] = static_cast<float>(0.5f - 0.5f * std::cos(twoPi * i / m));
        }
        break;
    case kWindowTriangle: {
        const float d = 2.0f / static_cast<float>(m);
        for (int i = 0; i < n; ++i) {
            const float x = static_cast<float>(i) * d;
            // The slope turns at the middle: n = 5 gives 0, 0.5, 1, 0.5, 0, and n = 4 gives 0,
            // 2/3, 2/3, 0.
            w[i] = i <= m / 2 ? x : 2.0f - x;
        }
        break;
    }
    case kWindowBlackman:
        for (int i = 0; i < n; ++i) {
            const double x = twoPi * i / m;
            w[i] = static_cast<float>(0.42f - 0.5f * std::cos(x) + 0.08f * std::cos(2.0 * x));
        }
        break;
    case kWindowBlackmanHarris:
        for (int i = 0; i < n; ++i) {
            // Dividing by n leaves the closing minimum out of the array; it would fall at w[n].
            const double x = twoPi * i / n;
            w[i] = static_cast<float>(0.35875f - 0.48829f * std::cos(x) +
                                      0.14128f * std::cos(2.0 * x) - 0.01168f * std::cos(3.0 * x));
        }
        break;
    default:
        break;
    }
}

} // namespace spectrum
