#include "fft.h"
#include "reference_fft.h"

#include <cmath>
#include <cstring>
#include <fftw3.h>
#include <gtest/gtest.h>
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

bool sameBits(const std::vector<float>& a, const std::vector<float>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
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
