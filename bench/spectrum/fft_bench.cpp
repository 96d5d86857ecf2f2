// Our forward transform (in place, split arrays) for N = 256 ... 8192 against three FFTW
// single-precision references measured in the same run:
//   split     the split-array guru interface, in place, FFTW_MEASURE;
//   inplace   interleaved fftwf_complex, in place, FFTW_PATIENT;
//   outplace  interleaved fftwf_complex, out of place, FFTW_PATIENT | FFTW_DESTROY_INPUT (the
//             input is restored before every call anyway, so FFTW may scribble on it).
// Every plan is made once per N before anything is timed. Then each reference and ours run on
// the same input (ours on split arrays, FFTW's interleaved side on the same values
// interleaved) and their outputs must agree within single-precision error,
//   max |ours - fftw| <= 1e-5 * max |X| * log2 N,
// or the benchmark stops before timing. Each timed iteration restores the input first: ours
// copies two arrays of N floats, FFTW's interleaved side one array of 2N floats, the same
// bytes; the copy alone is timed too, so the ratios can also be read without it.
//
// After the usual table it prints the ratio FFTW time / our time (above 1.0: ours is faster)
// per N and reference, from the medians when run with --benchmark_repetitions.
//
// --fftw_wisdom=FILE (optional) loads FFTW wisdom from FILE before planning and saves it
// after, so that repeated runs skip PATIENT's long planning. Wisdom only records the plans
// the planner itself chose on this machine; delete the file after a hardware change.

#include "fft.h"
#include "ratio_reporter.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fftw3.h>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kMinN = 256;
constexpr int kMaxN = 8192;

int log2Of(int n) {
    int k = 0;
    while ((1 << k) < n) {
        ++k;
    }
    return k;
}

spectrum::FftKernel bestKernel() {
    return spectrum::fftKernelSupported(spectrum::FftKernel::avx2)
               ? spectrum::FftKernel::avx2
               : spectrum::FftKernel::portable;
}

struct FftwFree {
    void operator()(void* p) const { fftwf_free(p); }
};
using FloatArray = std::unique_ptr<float[], FftwFree>;
using ComplexArray = std::unique_ptr<fftwf_complex[], FftwFree>;

// Everything one size needs: the input (split and interleaved), working arrays, the plans.
struct Size {
    explicit Size(int points)
        : n(points), log2(log2Of(points)), re0(fftwf_alloc_real(n)), im0(fftwf_alloc_real(n)),
          re(fftwf_alloc_real(n)), im(fftwf_alloc_real(n)), c0(fftwf_alloc_complex(n)),
          c(fftwf_alloc_complex(n)), out(fftwf_alloc_complex(n)) {
        // Planning with MEASURE or PATIENT overwrites the arrays: plan first, then fill.
        fftwf_iodim dim{n, 1, 1};
        split = fftwf_plan_guru_split_dft(1, &dim, 0, nullptr, re.get(), im.get(), re.get(),
                                          im.get(), FFTW_MEASURE);
        inPlace = fftwf_plan_dft_1d(n, c.get(), c.get(), FFTW_FORWARD, FFTW_PATIENT);
        outOfPlace = fftwf_plan_dft_1d(n, c.get(), out.get(), FFTW_FORWARD,
                                       FFTW_PATIENT | FFTW_DESTROY_INPUT);
        std::mt19937 rng(static_cast<unsigned>(n));
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        for (int i = 0; i < n; ++i) {
            re0[i] = unit(rng);
            im0[i] = unit(rng);
            c0[i][0] = re0[i];
            c0[i][1] = im0[i];
        }
    }
    ~Size() {
        for (fftwf_plan p : {split, inPlace, outOfPlace}) {
            if (p != nullptr) {
                fftwf_destroy_plan(p);
            }
        }
    }
    Size(const Size&) = delete;
    Size& operator=(const Size&) = delete;

    void restoreSplit() {
        std::memcpy(re.get(), re0.get(), sizeof(float) * n);
        std::memcpy(im.get(), im0.get(), sizeof(float) * n);
    }
    void restoreInterleaved() { std::memcpy(c.get(), c0.get(), sizeof(fftwf_complex) * n); }

    int n;
    int log2;
    FloatArray re0, im0, re, im;
    ComplexArray c0, c, out;
    fftwf_plan split = nullptr;
    fftwf_plan inPlace = nullptr;
    fftwf_plan outOfPlace = nullptr;
};

std::map<int, std::unique_ptr<Size>>& sizes() {
    static std::map<int, std::unique_ptr<Size>> all;
    return all;
}

Size& sizeFor(const benchmark::State& state) {
    return *sizes().at(static_cast<int>(state.range(0)));
}

// ---- Agreement before timing ----------------------------------------------------------------

struct Agreement {
    double worst = 0.0; // max |ours - theirs|
    double peak = 0.0;  // max |X|
};

Agreement compare(const float* re, const float* im, const float* theirsRe, const float* theirsIm,
                  int stride, int n) {
    Agreement a;
    for (int i = 0; i < n; ++i) {
        const std::complex<double> ours(re[i], im[i]);
        const std::complex<double> theirs(theirsRe[i * stride], theirsIm[i * stride]);
        a.worst = std::max(a.worst, std::abs(ours - theirs));
        a.peak = std::max(a.peak, std::abs(theirs));
    }
    return a;
}

// Runs every side once on the input of `s`; prints the figures; false when any disagrees.
bool checkAgreement(Size& s) {
    if (s.split == nullptr || s.inPlace == nullptr || s.outOfPlace == nullptr) {
        std::fprintf(stderr, "N %d: FFTW gave no plan\n", s.n);
        return false;
    }
    std::vector<float> oursRe(s.n);
    std::vector<float> oursIm(s.n);
    bool ok = true;
    for (spectrum::FftKernel kernel : {bestKernel(), spectrum::FftKernel::portable}) {
        s.restoreSplit();
        spectrum::fft(s.re.get(), s.im.get(), s.log2, 1, kernel);
        if (kernel == bestKernel()) {
            std::copy_n(s.re.get(), s.n, oursRe.data());
            std::copy_n(s.im.get(), s.n, oursIm.data());
        } else if (!std::equal(oursRe.begin(), oursRe.end(), s.re.get()) ||
                   !std::equal(oursIm.begin(), oursIm.end(), s.im.get())) {
            std::fprintf(stderr, "N %d: the portable and the chosen kernel differ\n", s.n);
            ok = false;
        }
    }

    s.restoreSplit();
    fftwf_execute(s.split);
    const Agreement split = compare(oursRe.data(), oursIm.data(), s.re.get(), s.im.get(), 1, s.n);
    s.restoreInterleaved();
    fftwf_execute(s.inPlace);
    const Agreement inPlace =
        compare(oursRe.data(), oursIm.data(), &s.c[0][0], &s.c[0][1], 2, s.n);
    s.restoreInterleaved();
    fftwf_execute(s.outOfPlace);
    const Agreement outOfPlace =
        compare(oursRe.data(), oursIm.data(), &s.out[0][0], &s.out[0][1], 2, s.n);

    const double allowed = 1e-5 * s.log2;
    std::printf("%6d", s.n);
    for (const Agreement& a : {split, inPlace, outOfPlace}) {
        const double relative = a.peak > 0 ? a.worst / a.peak : (a.worst > 0 ? 1.0 : 0.0);
        std::printf(" %12.3g", relative);
        ok = ok && relative <= allowed;
    }
    std::printf(" %12.3g %s\n", allowed, ok ? "ok" : "DISAGREE");
    return ok;
}

// ---- Timed loops ----------------------------------------------------------------------------

void BM_Copy(benchmark::State& state) {
    Size& s = sizeFor(state);
    for (auto _ : state) {
        s.restoreSplit();
        benchmark::DoNotOptimize(s.re.get());
        benchmark::DoNotOptimize(s.im.get());
        benchmark::ClobberMemory();
    }
}

void runOurs(benchmark::State& state, spectrum::FftKernel kernel) {
    Size& s = sizeFor(state);
    for (auto _ : state) {
        s.restoreSplit();
        spectrum::fft(s.re.get(), s.im.get(), s.log2, 1, kernel);
        benchmark::DoNotOptimize(s.re.get());
        benchmark::DoNotOptimize(s.im.get());
        benchmark::ClobberMemory();
    }
}

void BM_Ours(benchmark::State& state) {
    runOurs(state, bestKernel());
}

void BM_OursPortable(benchmark::State& state) {
    runOurs(state, spectrum::FftKernel::portable);
}

void BM_FftwSplitMeasure(benchmark::State& state) {
    Size& s = sizeFor(state);
    for (auto _ : state) {
        s.restoreSplit();
        fftwf_execute(s.split);
        benchmark::DoNotOptimize(s.re.get());
        benchmark::DoNotOptimize(s.im.get());
        benchmark::ClobberMemory();
    }
}

void runInterleaved(benchmark::State& state, fftwf_plan plan, fftwf_complex* result) {
    Size& s = sizeFor(state);
    for (auto _ : state) {
        s.restoreInterleaved();
        fftwf_execute(plan);
        benchmark::DoNotOptimize(result);
        benchmark::ClobberMemory();
    }
}

void BM_FftwPatientInPlace(benchmark::State& state) {
    Size& s = sizeFor(state);
    runInterleaved(state, s.inPlace, s.c.get());
}

void BM_FftwPatientOutOfPlace(benchmark::State& state) {
    Size& s = sizeFor(state);
    runInterleaved(state, s.outOfPlace, s.out.get());
}

BENCHMARK(BM_Copy)->RangeMultiplier(2)->Range(kMinN, kMaxN);
BENCHMARK(BM_Ours)->RangeMultiplier(2)->Range(kMinN, kMaxN);
BENCHMARK(BM_OursPortable)->RangeMultiplier(2)->Range(kMinN, kMaxN);
BENCHMARK(BM_FftwSplitMeasure)->RangeMultiplier(2)->Range(kMinN, kMaxN);
BENCHMARK(BM_FftwPatientInPlace)->RangeMultiplier(2)->Range(kMinN, kMaxN);
BENCHMARK(BM_FftwPatientOutOfPlace)->RangeMultiplier(2)->Range(kMinN, kMaxN);

// ---- Ratio table ----------------------------------------------------------------------------

void PrintRatios(const benchsupport::RatioReporter& reporter) {
    const auto at = [&reporter](const char* benchmark, int n) {
        return reporter.At(std::string(benchmark) + "/" + std::to_string(n));
    };
    const char* const references[] = {"BM_FftwSplitMeasure", "BM_FftwPatientInPlace",
                                      "BM_FftwPatientOutOfPlace"};
    std::printf("\nSpeed relative to FFTW: FFTW time / our time (above 1.0: ours is faster)\n");
    std::printf("%6s %9s %9s %9s %9s %9s %9s | %7s %7s %7s | %s\n", "N", "ours ns", "portable",
                "split ns", "inpl ns", "outpl ns", "copy ns", "split", "inplace", "outplace",
                "without the copy: split inplace outplace");
    for (int n = kMinN; n <= kMaxN; n *= 2) {
        const double ours = at("BM_Ours", n);
        const double copy = at("BM_Copy", n);
        double fftw[3];
        for (int r = 0; r < 3; ++r) {
            fftw[r] = at(references[r], n);
        }
        if (ours <= 0) {
            continue;
        }
        std::printf("%6d %9.1f %9.1f %9.1f %9.1f %9.1f %9.1f |", n, ours,
                    at("BM_OursPortable", n), fftw[0], fftw[1], fftw[2], copy);
        // A reference left out by --benchmark_filter shows as "-".
        for (double f : fftw) {
            f > 0 ? std::printf(" %7.2f", f / ours) : std::printf(" %7s", "-");
        }
        std::printf(" |                  ");
        for (double f : fftw) {
            f > 0 && copy > 0 ? std::printf(" %7.2f", (f - copy) / (ours - copy))
                              : std::printf(" %7s", "-");
        }
        std::printf("\n");
    }
}

// Removes --fftw_wisdom=FILE from the arguments; returns FILE or "".
std::string takeWisdomArgument(int& argc, char** argv) {
    const char prefix[] = "--fftw_wisdom=";
    std::string file;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], prefix, sizeof prefix - 1) == 0) {
            file = argv[i] + sizeof prefix - 1;
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    return file;
}

} // namespace

int main(int argc, char** argv) {
    const std::string wisdom = takeWisdomArgument(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    if (!wisdom.empty() && fftwf_import_wisdom_from_filename(wisdom.c_str()) == 0) {
        std::printf("no usable FFTW wisdom in %s: planning from scratch\n", wisdom.c_str());
    }
    std::printf("Agreement with our output, max |diff| / max |X| (ours: %s kernel)\n",
                bestKernel() == spectrum::FftKernel::avx2 ? "avx2" : "portable");
    std::printf("%6s %12s %12s %12s %12s\n", "N", "split", "inplace", "outplace", "allowed");
    bool ok = true;
    for (int n = kMinN; n <= kMaxN; n *= 2) {
        auto s = std::make_unique<Size>(n);
        ok = checkAgreement(*s) && ok;
        sizes()[n] = std::move(s);
    }
    if (!wisdom.empty()) {
        fftwf_export_wisdom_to_filename(wisdom.c_str());
    }
    if (!ok) {
        std::fprintf(stderr, "outputs disagree: nothing timed\n");
        return 1;
    }
    benchsupport::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintRatios(reporter);
    sizes().clear();
    benchmark::Shutdown();
    return 0;
}
