#include "fft.h"

#include "fft_kernels.h"

#include <cstdint>
#include <utility>

namespace spectrum {
namespace detail {
namespace {

// Rotation step of stage k, half-span h = 2^k: cos(pi/h) and sin(pi/h), rounded to single
// precision from their exact values (so cos(pi/2) is exactly 0).
struct RotationStep {
    float c;
    float s;
};
constexpr RotationStep kRotationSteps[14] = {
    {-1.0f, 0.0f},                                           // k = 0
    {0.0f, 1.0f},                                            // k = 1
    {0.707106781186547524401f, 0.707106781186547524401f},    // k = 2
    {0.923879532511286756128f, 0.382683432365089771728f},    // k = 3
    {0.980785280403230449126f, 0.195090322016128267848f},    // k = 4
    {0.995184726672196886245f, 0.0980171403295606019942f},   // k = 5
    {0.998795456205172392715f, 0.049067674327418014255f},    // k = 6
    {0.999698818696204220116f, 0.0245412285229122880317f},   // k = 7
    {0.999924701839144540922f, 0.0122715382857199260794f},   // k = 8
    {0.999981175282601142657f, 0.00613588464915447535964f},  // k = 9
    {0.999995293809576171512f, 0.00306795676296597627015f},  // k = 10
    {0.999998823451701909929f, 0.0015339801862847656123f},   // k = 11
    {0.99999970586288221916f, 0.000766990318742704526939f},  // k = 12
    {0.999999926465717851145f, 0.000383495187571395589072f}, // k = 13
};

// Runs the twiddle recurrence once, with exactly the operations the in-loop recurrence would
// use, so that looking a twiddle up gives the same float as recomputing it.
TwiddleTable makeTwiddles(int direction) {
    TwiddleTable t{};
    for (int k = 0; k < kMaxFftLog2; ++k) {
        const int h = 1 << k;
        const float c = kRotationSteps[k].c;
        const float s = direction > 0 ? -kRotationSteps[k].s : kRotationSteps[k].s;
        float wr = 1.0f;
        float wi = 0.0f;
        for (int j = 0; j < h; ++j) {
            t.re[h + j] = wr;
            t.im[h + j] = wi;
            const float nr = wr * c - wi * s;
            wi = wi * c + wr * s;
            wr = nr;
        }
    }
    return t;
}

constexpr uint8_t reverseByte(unsigned b) {
    unsigned r = 0;
    for (int i = 0; i < 8; ++i) {
        r |= ((b >> i) & 1u) << (7 - i);
    }
    return static_cast<uint8_t>(r);
}

struct ByteReversal {
    uint8_t table[256];
    constexpr ByteReversal() : table{} {
        for (unsigned b = 0; b < 256; ++b) {
            table[b] = reverseByte(b);
        }
    }
};
constexpr ByteReversal kByteReversal;

} // namespace

const TwiddleTable& twiddles(int direction) {
    static const TwiddleTable forward = makeTwiddles(1);
    static const TwiddleTable inverse = makeTwiddles(-1);
    return direction > 0 ? forward : inverse;
}

void bitReverse(float* re, float* im, int log2) {
    const unsigned n = 1u << log2;
    const unsigned shift = 16 - log2;
    for (unsigned i = 0; i < n; ++i) {
        const unsigned r =
            ((unsigned{kByteReversal.table[i & 0xFF]} << 8) | kByteReversal.table[i >> 8]) >> shift;
        if (i < r) {
            std::swap(re[i], re[r]);
            std::swap(im[i], im[r]);
        }
    }
}

namespace {

void butterflies(float* __restrict ar, float* __restrict ai, float* __restrict br,
                 float* __restrict bi, const float* __restrict wr, const float* __restrict wi,
                 int h) {
    for (int j = 0; j < h; ++j) {
        const float tr = wr[j] * br[j] - wi[j] * bi[j];
        const float ti = wr[j] * bi[j] + wi[j] * br[j];
        br[j] = ar[j] - tr;
        bi[j] = ai[j] - ti;
        ar[j] = ar[j] + tr;
        ai[j] = ai[j] + ti;
    }
}

} // namespace

// Loop interchange against the textbook order (blocks outside, twiddle index inside) so that
// the twiddle index runs over contiguous memory; every element sees the same operations.
void stagesPortable(float* re, float* im, int log2, const TwiddleTable& w) {
    const int n = 1 << log2;
    for (int k = 0; k < log2; ++k) {
        const int h = 1 << k;
        for (int a = 0; a < n; a += 2 * h) {
            butterflies(re + a, im + a, re + a + h, im + a + h, w.re + h, w.im + h, h);
        }
    }
}

} // namespace detail

bool fftKernelSupported(FftKernel kernel) {
    switch (kernel) {
    case FftKernel::portable:
        return true;
    case FftKernel::avx2:
        return __builtin_cpu_supports("avx2");
    }
    return false;
}

void fft(float* re, float* im, int log2, int direction, FftKernel kernel) {
    if (log2 < 0 || log2 > kMaxFftLog2) {
        return;
    }
    const detail::TwiddleTable& w = detail::twiddles(direction);
    if (kernel == FftKernel::avx2 && fftKernelSupported(kernel)) {
        detail::transformAvx2(re, im, log2, w);
    } else {
        detail::bitReverse(re, im, log2);
        detail::stagesPortable(re, im, log2, w);
    }
    if (direction <= 0) {
        const int n = 1 << log2;
        const float scale = 1.0f / static_cast<float>(n);
        for (int i = 0; i < n; ++i) {
            re[i] *= scale;
            im[i] *= scale;
        }
    }
}

void fft(float* re, float* im, int log2, int direction) {
    static const FftKernel best =
        fftKernelSupported(FftKernel::avx2) ? FftKernel::avx2 : FftKernel::portable;
    fft(re, im, log2, direction, best);
}

} // namespace spectrum
