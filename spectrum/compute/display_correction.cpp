/*
 * Looks up a level factor in a constant table by transform size and window, and converts it to
 * decibels when the plot uses that scale.
 */
#include "spectrum/compute/display_correction.h"

#include <algorithm>
#include <cmath>

namespace spectrum {
namespace {

// Rows by transform size (256 ... 8192 points), columns by window type (none, Hamming,
// Hanning, triangle, Blackman, Blackman-Harris).
constexpr float kCorrection[kMaxFftLog2 - kMinFftLog2 + 1][kWindowTypes] = {
    {1.7288f, 1.7726f, 1.859f, 1.755f, 2.03f, 2.22f},
    {1.091f, 1.4205f, 1.557f, 1.398f, 1.778f, 2.11f},
    {1.4154f, 1.6198f, 1.7155f, 1.577f, 1.925f, 2.391f},
    {1.52f, 1.659f, 1.7526f, 1.629f, 1.942f, 2.0051f},
    {1.324f, 1.5788f, 1.665f, 1.53f, 1.8721f, 2.01f},
    {1.112f, 1.441f, 1.592f, 1.441f, 1.8149f, 2.041f},
};

} // namespace

float displayCorrectionFactor(int fftLog2, int windowCode) {
    // Clamping before subtracting keeps the row inside the table: fftLog2 14 becomes 13, row 5.
    const int row = std::clamp(fftLog2, kMinFftLog2, kMaxFftLog2) - kMinFftLog2;
    const int column = std::clamp(windowCode, 0, kWindowTypes - 1);
    return kCorrection[row][column];
}

float displayCorrectionFor(int fftLog2, int windowCode, bool decibelScale) {
    const float factor = displayCorrectionFactor(fftLog2, windowCode);
    if (!decibelScale) {
        return factor;
    }
    // Every table entry is above 1 today; the floor keeps log10 finite if a zero is ever entered.
    const float x = factor > 1e-15f ? factor : 1e-15f;
    // For example, fftLog2 8 with windowCode 4 gives 2.03, about 3.1 dB.
    return static_cast<float>(10.0 * std::log10(double{x}));
}

} // namespace spectrum
