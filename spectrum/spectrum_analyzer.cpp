#include "spectrum_analyzer.h"

#include "fft.h"
#include "window_functions.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

namespace spectrum {
namespace {

// Running out of memory for the analyzer ends the process at once, with exit status -2.
std::unique_ptr<float[]> allocateOrExit(int count) {
    float* p = new (std::nothrow) float[static_cast<size_t>(count)]();
    if (p == nullptr) {
        std::_Exit(-2);
    }
    return std::unique_ptr<float[]>(p);
}

} // namespace

SpectrumAnalyzer::SpectrumAnalyzer() {
    allocate(8192);
    setWindow(kWindowBlackmanHarris);
    setSize(8);
}

int SpectrumAnalyzer::allocate(int n) {
    if (n > 2 && n < 14) {
        capacity = size = 1 << n;
        maxLog2 = log2Size = n;
        halfSize = 1 << (n - 1);
    }
    re = allocateOrExit(capacity);
    im = allocateOrExit(capacity);
    window = allocateOrExit(capacity);
    power = allocateOrExit(capacity / 2);
    phase = allocateOrExit(capacity / 2);
    accum = allocateOrExit(capacity / 2);
    return 0;
}

int SpectrumAnalyzer::setWindow(int type) {
    if (type > kWindowBlackmanHarris) {
        return -1;
    }
    if (type < 0) {
        windowType = savedWindow;
    } else {
        windowType = savedWindow = type;
    }
    if (windowType == kWindowNone) {
        return 0;
    }
    fillWindow(window.get(), size, windowType);
    return windowType;
}

int SpectrumAnalyzer::setSize(int log2) {
    if (log2 < 2 || log2 > maxLog2) {
        return -1;
    }
    log2Size = log2;
    size = 1 << log2;
    halfSize = size / 2;
    setWindow(-1);
    return 0;
}

void SpectrumAnalyzer::setScaling(float scaleVoltsPerCount, float offsetVolts, float probeFactor,
                                  float fullScaleVolts) {
    scale = scaleVoltsPerCount <= 0.0f ? 1.0f : scaleVoltsPerCount;
    offset = offsetVolts;
    probeScale = probeFactor <= 0.0f ? 1.0f : probeFactor;
    const float v = (offset + fullScaleVolts) * probeScale;
    refPower = v * v / impedance;
}

float* SpectrumAnalyzer::computeSpectrum(const int16_t* samples) {
    const int n = size;
    const int bins = halfSize;

    float sumSquares = 0.0f;
    for (int i = 0; i < n; ++i) {
        float v = samples[i] * scale + offset;
        im[i] = 0.0f;
        v = v * probeScale;
        re[i] = v;
        sumSquares += v * v;
    }
    meanPower = sumSquares / (static_cast<float>(n) * impedance);

    // At the cap the count stops; the sum then becomes a running mean (below) so that the
    // average does not creep upward by one frame in 32000 per frame.
    const bool atCap = averageMode != 0 && averageCount >= kMaxAverageCount;
    if (averageMode != 0 && averageCount < kMaxAverageCount) {
        ++averageCount;
    }
    if (averageCount == 0) {
        averageCount = 1;
    }
    if (averageCount == 1) {
        std::fill_n(accum.get(), bins, 0.0f);
    }

    transform(re.get(), im.get(), log2Size, 1);

    const double nSquared = static_cast<double>(n) * n;
    float sum = 0.0f;
    for (int i = 0; i < bins; ++i) {
        if (phaseEnabled) {
            phase[i] = re[i] != 0.0f && im[i] != 0.0f
                           ? static_cast<float>(std::atan2(double{im[i]}, double{re[i]}))
                           : 0.0f;
        }
        power[i] = static_cast<float>((re[i] * re[i] + im[i] * im[i]) / nSquared);
        sum += power[i];
    }

    // A frame that is zero after windowing has no spectrum to normalise: show zeros rather
    // than the 0/0 (or x/0) the normalisation would give.
    const float k = sum > 0.0f ? meanPower / sum : 0.0f;

    if (averageMode == 0) {
        for (int i = 0; i < bins; ++i) {
            power[i] = k * power[i];
        }
    } else if (averageMode > 0) {
        const float count = static_cast<float>(averageCount);
        for (int i = 0; i < bins; ++i) {
            const float p = k * power[i];
            accum[i] = atCap ? accum[i] - accum[i] / count + p : accum[i] + p;
            power[i] = accum[i] / count;
        }
    } else {
        for (int i = 0; i < bins; ++i) {
            power[i] = k * power[i];
            if (accum[i] < power[i]) {
                accum[i] = power[i];
            } else {
                power[i] = accum[i];
            }
        }
    }
    return power.get();
}

void SpectrumAnalyzer::bandPower(float f1, float f2, float fmax) {
    const float lo = f1 < f2 ? f1 : f2;
    const float hi = f1 < f2 ? f2 : f1;
    const float bw = fmax / static_cast<float>(halfSize);
    const int last = halfSize - 1;
    // Truncation toward zero maps a frequency below half a bin to bin 0. Indexes are kept
    // inside the bins: a cursor can lie above fmax (log axis) and, defensively, below 0 or be
    // meaningless (fmax of 0).
    const auto binOf = [&](float f) {
        const double x = std::trunc(double{f / bw} - 0.5);
        if (!(x > 0.0)) {
            return 0;
        }
        return x >= last ? last : static_cast<int>(x);
    };
    const int i0 = binOf(lo);
    const int i1 = binOf(hi);

    // In double precision, and the bins outside the band summed on their own: a harmonic 70 dB
    // down holds 1e-7 of the power, less than the rounding of a single-precision total.
    double band = 0.0;
    double outside = 0.0;
    for (int i = 0; i < halfSize; ++i) {
        (i >= i0 && i <= i1 ? band : outside) += power[i];
    }
    bandSum = static_cast<float>(band);
    totalSum = static_cast<float>(band + outside);
    if (bandSum == 0.0f) {
        bandSum = 1.0f;
    }
    if (totalSum == 0.0f) {
        totalSum = 1.0f;
    }
    outsideSum = outside;
}

void SpectrumAnalyzer::applyWindow(float* xre, float* xim) const {
    if (windowType == kWindowNone) {
        return;
    }
    for (int i = 0; i < size; ++i) {
        xre[i] *= window[i];
        xim[i] *= window[i];
    }
}

void SpectrumAnalyzer::transform(float* xre, float* xim, int log2, int direction) const {
    if (direction > 0) {
        applyWindow(xre, xim);
    }
    fft(xre, xim, log2, direction);
}

} // namespace spectrum
