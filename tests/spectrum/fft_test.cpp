#include "fft.h"
#include "reference_fft.h"

#include <cmath>
#include <cstring>
#include <fftw3.h>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <vector>

namespace spectrum {
namespace {

struct Frame {
    std::vector<float> re;
    std::vector<float> im;
};

// Values over six decades, so that roundings of very different magnitudes meet.
Frame randomFrame(int n, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::uniform_real_distribution<float> decade(-3.0f, 3.0f);
    Frame f{std::vector<float>(n), std::vector<float>(n)};
    for (int i = 0; i < n; ++i) {
        f.re[i] = unit(rng) * std::pow(10.0f, decade(rng));
        f.im[i] = unit(rng) * std::pow(10.0f, decade(rng));
    }
    return f;
}

// Special values, one pattern per frame, repeated over the whole frame with varying signs.
struct SpecialFrame {
    const char* name;
    std::vector<float> values;
};

const std::vector<SpecialFrame>& specialFrames() {
    const float tiny = std::numeric_limits<float>::denorm_min();
    const float subnormal = std::numeric_limits<float>::min() / 64.0f;
    const float huge = std::numeric_limits<float>::max() / 16.0f;
    static const std::vector<SpecialFrame> frames = {
        {"signed zeros", {0.0f, -0.0f, -0.0f, 0.0f, -0.0f}},
        {"zeros and small values", {0.0f, -0.0f, 1.0f, -0.0f, -1e-3f, 0.0f, -0.0f}},
        {"denormals", {tiny, -tiny, subnormal, -3.0f * tiny, 0.0f, -subnormal, 7.0f * tiny}},
        {"denormals beside normals", {tiny, 1.0f, -subnormal, -2.5f, 0.0f, 3.0f * tiny}},
        {"large magnitudes", {huge, -huge, 0.5f * huge, 1.0f, -0.25f * huge}},
        {"overflow to infinity", {std::numeric_limits<float>::max(), 1.0f, -1e38f, 3e38f}},
    };
    return frames;
}

// Element i of re takes pattern element i mod size, of im element (3i + 1) mod size, so that
// real and imaginary parts meet in every combination.
Frame fromPattern(const std::vector<float>& pattern, int n) {
    Frame f{std::vector<float>(n), std::vector<float>(n)};
    const int size = static_cast<int>(pattern.size());
    for (int i = 0; i < n; ++i) {
        f.re[i] = pattern[i % size];
        f.im[i] = pattern[(3 * i + 1) % size];
    }
    return f;
}

// Bit for bit, except that any NaN matches any NaN: which NaN payload survives an addition
// of two NaNs depends on the operand order the compiler picks, in the reference as well.
bool sameBits(const std::vector<float>& a, const std::vector<float>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::isnan(a[i]) && std::isnan(b[i])) {
            continue;
        }
        if (std::memcmp(&a[i], &b[i], sizeof(float)) != 0) {
            return false;
        }
    }
    return true;
}

std::vector<FftKernel> supportedKernels() {
    std::vector<FftKernel> kernels;
    for (FftKernel k : {FftKernel::portable, FftKernel::avx2}) {
        if (fftKernelSupported(k)) {
            kernels.push_back(k);
        }
    }
    return kernels;
}

TEST(Fft, EveryKernelMatchesTheTextbookLoopBitForBit) {
    for (FftKernel kernel : supportedKernels()) {
        for (int log2 = 0; log2 <= kMaxFftLog2; ++log2) {
            for (int direction : {1, 0, -1}) {
                for (unsigned seed = 1; seed <= 3; ++seed) {
                    SCOPED_TRACE(testing::Message()
                                 << "kernel " << static_cast<int>(kernel) << " N " << (1 << log2)
                                 << " direction " << direction << " seed " << seed);
                    Frame expected = randomFrame(1 << log2, seed * 100 + log2);
                    Frame actual = expected;
                    test::referenceFft(expected.re.data(), expected.im.data(), log2, direction);
                    fft(actual.re.data(), actual.im.data(), log2, direction, kernel);
                    EXPECT_TRUE(sameBits(actual.re, expected.re));
                    EXPECT_TRUE(sameBits(actual.im, expected.im));
                }
            }
        }
    }
}

// Signed zeros, denormals and magnitudes near overflow must take the same path through every
// kernel: no multiply or add may be dropped, reordered or fused.
TEST(Fft, EveryKernelMatchesTheTextbookLoopOnSpecialValues) {
    for (FftKernel kernel : supportedKernels()) {
        for (const SpecialFrame& special : specialFrames()) {
            for (int log2 = 0; log2 <= kMaxFftLog2; ++log2) {
                for (int direction : {1, -1}) {
                    SCOPED_TRACE(testing::Message()
                                 << "kernel " << static_cast<int>(kernel) << " " << special.name
                                 << " N " << (1 << log2) << " direction " << direction);
                    Frame expected = fromPattern(special.values, 1 << log2);
                    Frame actual = expected;
                    test::referenceFft(expected.re.data(), expected.im.data(), log2, direction);
                    fft(actual.re.data(), actual.im.data(), log2, direction, kernel);
                    ASSERT_TRUE(sameBits(actual.re, expected.re));
                    ASSERT_TRUE(sameBits(actual.im, expected.im));
                }
            }
        }
    }
}

// The single-precision twiddle recurrence drifts by a few parts in 10^5 at the largest size,
// so the tolerance is relative to the size of the output, not to float epsilon.
TEST(Fft, AgreesWithFftw) {
    for (int log2 = 2; log2 <= kMaxFftLog2; ++log2) {
        const int n = 1 << log2;
        for (int direction : {1, -1}) {
            SCOPED_TRACE(testing::Message() << "N " << n << " direction " << direction);
            std::mt19937 rng(log2);
            std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
            Frame ours{std::vector<float>(n), std::vector<float>(n)};
            for (int i = 0; i < n; ++i) {
                ours.re[i] = unit(rng);
                ours.im[i] = unit(rng);
            }
            Frame theirs = ours;
            fft(ours.re.data(), ours.im.data(), log2, direction);

            // FFTW's split transform is the forward one; swapping the real and imaginary
            // arrays turns it into the backward one.
            float* ri = direction > 0 ? theirs.re.data() : theirs.im.data();
            float* ii = direction > 0 ? theirs.im.data() : theirs.re.data();
            fftwf_iodim dim{n, 1, 1};
            fftwf_plan plan =
                fftwf_plan_guru_split_dft(1, &dim, 0, nullptr, ri, ii, ri, ii, FFTW_ESTIMATE);
            ASSERT_NE(plan, nullptr);
            fftwf_execute(plan);
            fftwf_destroy_plan(plan);
            const double scale = direction > 0 ? 1.0 : 1.0 / n;

            double norm = 0.0;
            double worst = 0.0;
            for (int i = 0; i < n; ++i) {
                const double er = ours.re[i] - theirs.re[i] * scale;
                const double ei = ours.im[i] - theirs.im[i] * scale;
                worst = std::max(worst, std::hypot(er, ei));
                norm += std::pow(theirs.re[i] * scale, 2) + std::pow(theirs.im[i] * scale, 2);
            }
            const double rms = std::sqrt(norm / n);
            EXPECT_LT(worst, 1e-3 * rms);
        }
    }
}

TEST(Fft, IgnoresUnsupportedSizes) {
    Frame f = randomFrame(4, 7);
    const Frame before = f;
    fft(f.re.data(), f.im.data(), -1, 1);
    fft(f.re.data(), f.im.data(), kMaxFftLog2 + 1, 1);
    EXPECT_TRUE(sameBits(f.re, before.re));
    EXPECT_TRUE(sameBits(f.im, before.im));
}

} // namespace
} // namespace spectrum
