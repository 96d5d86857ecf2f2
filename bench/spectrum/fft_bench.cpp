// Our transform against FFTW (single precision, split arrays, in place, FFTW_MEASURE) for
// N = 256 ... 8192, measured in the same run. Each iteration restores the input first (both
// sides pay the same copy, which is also measured, so the ratio can be read without it).
// After the usual table, prints speed ratios: FFTW time / our time (1.0 = as fast as FFTW),
// from the medians when run with --benchmark_repetitions.

#include "fft.h"
#include "ratio_reporter.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <fftw3.h>
#include <random>

namespace {

struct Buffers {
    explicit Buffers(int points)
        : n(points), re(fftwf_alloc_real(n)), im(fftwf_alloc_real(n)), re0(fftwf_alloc_real(n)),
          im0(fftwf_alloc_real(n)) {
        std::mt19937 rng(n);
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        for (int i = 0; i < n; ++i) {
            re0[i] = unit(rng);
            im0[i] = unit(rng);
        }
        restore();
    }
    ~Buffers() {
        fftwf_free(re);
        fftwf_free(im);
        fftwf_free(re0);
        fftwf_free(im0);
    }
    Buffers(const Buffers&) = delete;
    Buffers& operator=(const Buffers&) = delete;

    void restore() {
        std::memcpy(re, re0, sizeof(float) * n);
        std::memcpy(im, im0, sizeof(float) * n);
    }

    int n;
    float* re;
    float* im;
    float* re0;
    float* im0;
};

int log2Of(int n) {
    int k = 0;
    while ((1 << k) < n) {
        ++k;
    }
    return k;
}

void BM_Copy(benchmark::State& state) {
    Buffers b(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        b.restore();
        benchmark::DoNotOptimize(b.re);
        benchmark::DoNotOptimize(b.im);
        benchmark::ClobberMemory();
    }
}

void runOurs(benchmark::State& state, spectrum::FftKernel kernel) {
    const int n = static_cast<int>(state.range(0));
    Buffers b(n);
    const int log2 = log2Of(n);
    for (auto _ : state) {
        b.restore();
        spectrum::fft(b.re, b.im, log2, 1, kernel);
        benchmark::DoNotOptimize(b.re);
        benchmark::ClobberMemory();
    }
}

void BM_Ours(benchmark::State& state) {
    runOurs(state, spectrum::fftKernelSupported(spectrum::FftKernel::avx2)
                       ? spectrum::FftKernel::avx2
                       : spectrum::FftKernel::portable);
}

void BM_OursPortable(benchmark::State& state) {
    runOurs(state, spectrum::FftKernel::portable);
}

void BM_Fftw(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Buffers b(n);
    fftwf_iodim dim{n, 1, 1};
    fftwf_plan plan =
        fftwf_plan_guru_split_dft(1, &dim, 0, nullptr, b.re, b.im, b.re, b.im, FFTW_MEASURE);
    if (plan == nullptr) {
        state.SkipWithError("no FFTW plan");
        return;
    }
    for (auto _ : state) {
        b.restore();
        fftwf_execute(plan);
        benchmark::DoNotOptimize(b.re);
        benchmark::ClobberMemory();
    }
    fftwf_destroy_plan(plan);
}

BENCHMARK(BM_Copy)->RangeMultiplier(2)->Range(256, 8192);
BENCHMARK(BM_Ours)->RangeMultiplier(2)->Range(256, 8192);
BENCHMARK(BM_OursPortable)->RangeMultiplier(2)->Range(256, 8192);
BENCHMARK(BM_Fftw)->RangeMultiplier(2)->Range(256, 8192);

// The ratio table, from the times `reporter` kept.
void PrintRatios(const benchsupport::RatioReporter& reporter) {
    const auto at = [&reporter](const char* benchmark, int n) {
        char name[64];
        std::snprintf(name, sizeof name, "%s/%d", benchmark, n);
        return reporter.At(name);
    };
    std::printf("\nSpeed relative to FFTW (FFTW time / our time; goal >= 0.5 for N >= 1024)\n");
    std::printf("%6s %10s %10s %10s %10s %14s %14s\n", "N", "ours ns", "portable", "fftw ns",
                "copy ns", "ratio", "ratio w/o copy");
    for (int n = 256; n <= 8192; n *= 2) {
        const double ours = at("BM_Ours", n);
        const double portable = at("BM_OursPortable", n);
        const double fftw = at("BM_Fftw", n);
        const double copy = at("BM_Copy", n);
        if (ours <= 0 || fftw <= 0) {
            continue;
        }
        std::printf("%6d %10.1f %10.1f %10.1f %10.1f %14.2f %14.2f\n", n, ours, portable, fftw,
                    copy, fftw / ours, (fftw - copy) / (ours - copy));
    }
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchsupport::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintRatios(reporter);
    benchmark::Shutdown();
    return 0;
}
