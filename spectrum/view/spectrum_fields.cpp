/*
 * Sets the cursor fields to their unset state and builds, on first use, the two lookup tables for
 * the logarithmic axis.
 */
#include "spectrum/view/spectrum_fields.h"

#include <cmath>

namespace spectrum {

SpectrumFields::SpectrumFields() {
    ClearCursors();
}

void SpectrumFields::ClearCursors() {
    for (auto& pixels : cursorPixels) {
        // Unset is -1 and not 0, because 0 is a valid column or row.
        pixels.fill(-1);
    }
    for (auto& f : cursorFrequencies) {
        f.fill(0.0f);
    }
    for (auto& l : cursorLevels) {
        l.fill(0.0f);
    }
}

const std::array<float, 128>& AntilogTable() {
    static const std::array<float, 128> table = [] {
        std::array<float, 128> t{};
        t[0] = 1.0f;
        for (int j = 1; j < 128; ++j) {
            t[static_cast<std::size_t>(j)] =
                std::pow(10.0f, (static_cast<float>(j) + 0.5f) / 128.0f);
        }
        return t;
    }();
    return table;
}

const std::array<int, 10>& TickTable() {
    static const std::array<int, 10> table = [] {
        std::array<int, 10> t{};
        for (int i = 1; i <= 10; ++i) {
            // For i = 2, 128 * 0.30103 = 38.5 rounds to column 39, stored at index 1; i = 10 gives
            // 128, the decade's end.
            t[static_cast<std::size_t>(i - 1)] =
                static_cast<int>(std::lround(128.0 * std::log10(static_cast<double>(i))));
        }
        return t;
    }();
    return table;
}

} // namespace spectrum
