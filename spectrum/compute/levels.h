#pragma once
// Power levels as the spectrum shows them: milliwatts, and decibels relative to 1 mW.

#include <cfloat>
#include <cmath>

namespace spectrum {

// Every level below this is shown as this (-140 dB), so a logarithm never sees 0.
inline constexpr float kPowerFloorMw = 1e-14f;

// 10 log10 of a level in mW, floored at kPowerFloorMw. An infinite level (a runaway
// calibration) is limited to the largest float, so the result is always finite.
inline float decibels(float milliwatts) {
    float x = milliwatts > kPowerFloorMw ? milliwatts : kPowerFloorMw;
    if (x > FLT_MAX) {
        x = FLT_MAX;
    }
    return static_cast<float>(10.0 * std::log10(double{x}));
}

} // namespace spectrum
