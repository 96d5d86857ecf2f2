#pragma once
// The FFT engine: one frame of signed 16-bit samples of one channel in, a one-sided power
// spectrum of N/2 bins (watts into `impedance`) out, with calibration, window, normalisation
// to the frame's mean power, optional phase and averaging. Each spectrum window has one of its
// own; only the transform's constant tables are common to all.

#include "window_functions.h"

#include <cstdint>
#include <memory>

namespace spectrum {

class SpectrumAnalyzer {
public:
    // Averaging and peak hold stop counting here.
    static constexpr int kMaxAverageCount = 32000;

    // Allocates the arrays for 8192 points and sets N = 256 with the Blackman-Harris window.
    SpectrumAnalyzer();

    // If 2 < n < 14, n is taken as log2 of the capacity (and the size); any other n keeps the
    // capacity. Allocates all six arrays for the capacity; ends the process with exit status
    // -2 when memory runs out. Returns 0.
    int allocate(int n);

    // A negative type re-applies `savedWindow`; 0 ... 5 selects the window and remembers it.
    // Returns the type in force (0 without touching `window`), or -1 for a type above 5.
    int setWindow(int type);

    // Returns -1 and changes nothing unless 2 <= log2 <= maxLog2; else sets N = 2^log2,
    // refreshes the window and returns 0.
    int setSize(int log2);

    // Non-positive scale or probe factor becomes 1.0.
    void setScaling(float scaleVoltsPerCount, float offsetVolts, float probeFactor,
                    float fullScaleVolts);

    // Reads exactly `size` samples; returns `power`.
    float* computeSpectrum(const int16_t* samples);

    // Power between f1 and f2 (in either order) into `bandSum`, all bins into `totalSum`, the
    // bins outside the band into `outsideSum`; fmax is the frequency of the top of the bin
    // range. Neither bandSum nor totalSum is ever 0.
    void bandPower(float f1, float f2, float fmax);

    // Multiplies elements 0 ... N-1 of both arrays by `window`, unless the window is 0.
    void applyWindow(float* xre, float* xim) const;

    // In-place FFT over 2^log2 points; direction > 0 applies the window (of `size` points)
    // first, then the forward transform; direction <= 0 is the inverse transform (scaled by
    // 1/N, unwindowed).
    void transform(float* xre, float* xim, int log2, int direction) const;

    std::unique_ptr<float[]> re;    // scaled input frame, then the transform output
    std::unique_ptr<float[]> im;    // imaginary parts
    std::unique_ptr<float[]> power; // watts per bin, capacity/2
    std::unique_ptr<float[]> phase; // radians per bin, written only while phaseEnabled
    std::unique_ptr<float[]> accum; // running sum (average) or maximum (peak hold)
    int phaseEnabled = 0;
    std::unique_ptr<float[]> window; // coefficients of windowType for size
    float meanPower = 0.0f;          // mean power of the last frame, watts
    float refPower = 0.0f;           // power of the channel's full-scale level, watts
    float scale = 0.0f;              // volts per sample count
    float offset = 0.0f;             // volts added after scaling
    float probeScale = 0.0f;         // applied after the offset
    float impedance = 600.0f;        // reference resistance, ohms
    float bandSum = 0.0f;
    float totalSum = 0.0f;
    double outsideSum = 0.0; // summed on its own: the difference of the two loses it
    int size = 256;
    int capacity = 8192;
    int halfSize = 128;
    int maxLog2 = 13;
    int log2Size = 8;
    int savedWindow = 5;
    int windowType = 5;
    int averageMode = 0;  // 0 instantaneous, > 0 average, < 0 peak hold
    int averageCount = 0; // frames since the last reset; writing 0 restarts averaging
};

} // namespace spectrum
