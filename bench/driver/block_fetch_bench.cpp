// The block fetch at the fastest block rate through the real library (libqvaport.so, linked as
// the program links it) and the emulated digitiser: the completing chk_trace, which sends the
// fetch frame and uploads 16384 pairs strobe by strobe, and the read_samples after it.
//
// Reference, same run: a bare loop of as many volatile register-sized reads as the sample bytes
// alone need on the wire (six accesses a byte: data, strobe, status, data, status, strobe), the
// floor of any port that is reached one access at a time. The fetch is also given as a share of
// the program's 55 ms acquisition period.
//
// Before anything is timed, the fetched samples are checked against the emulator's converter:
// both channels carry a known DC level, so every pair must read as the bytes that level gives.
// With --inputs=default the channels carry the emulator's default sine and triangle instead; at
// 1 µs a sample neither moves by more than one count from pair to pair, so each block must be
// such a continuous trace, and channel 1 must not be flat.

#include "emulator_config.h"
#include "qvaport.h"
#include "ratio_reporter.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

constexpr uint32_t kPairs = 16384;
constexpr int kFastestRate = 19;
constexpr double kPeriodNs = 55e6;
constexpr uint32_t kAccessesPerByte = 6;
constexpr const char* kDcInputs = "ch1=dc:7.5,ch2=dc:-12.3";
const char* gInputs = kDcInputs;
constexpr double kFullScaleV = 30.0; // range 0, the front end's state at power-on

int16_t expectedSample(double volts) {
    const double counts = std::round(volts * 256.0 / (2.0 * kFullScaleV));
    return static_cast<int16_t>(std::fmax(-128.0, std::fmin(127.0, counts)));
}

struct Library {
    Library() {
        setenv("QVAPORT_DEVICE", "emulator", 1);
        setenv("QVAPORT_EMULATOR", gInputs, 1);
        std::string error;
        const auto config = digitiser::parseEmulatorConfig(gInputs, &error);
        want1 = expectedSample(config->ch1.at(0));
        want2 = expectedSample(config->ch2.at(0));
        qvaconfig(1);
        startqva(1);
        set_count(kPairs);
        set_sweep(kFastestRate);
        set_trig(0, 0, 0);
        set_acdc(0, 1); // DC coupling: the levels pass unchanged
        set_acdc(1, 1);
    }
    ~Library() { endqva(); }
    int16_t want1 = 0;
    int16_t want2 = 0;
};

Library& library() {
    static Library lib;
    return lib;
}

// Arms, waits untimed until the capture is over, and returns the time of the call that fetches
// the block plus the read_samples after it. `pairs` gets what read_samples returned.
int64_t fetchOnce(std::vector<int16_t>& a, std::vector<int16_t>& b, uint32_t* pairs) {
    using Clock = std::chrono::steady_clock;
    trigcapdly(0);
    std::this_thread::sleep_for(std::chrono::milliseconds(17)); // 16384 pairs at 1 µs
    for (;;) {
        const auto t0 = Clock::now();
        const int32_t r = chk_trace();
        if (r == 2) {
            *pairs = read_samples(a.data(), b.data(), kPairs);
            return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - t0).count();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

bool samplesMatch(const std::vector<int16_t>& a, const std::vector<int16_t>& b, uint32_t pairs) {
    const Library& lib = library();
    if (pairs != kPairs) {
        return false;
    }
    if (gInputs != kDcInputs) {
        bool moves = false;
        for (uint32_t i = 1; i < pairs; ++i) {
            if (std::abs(a[i] - a[i - 1]) > 1 || std::abs(b[i] - b[i - 1]) > 1) {
                return false;
            }
            moves = moves || a[i] != a[0];
        }
        return moves;
    }
    for (uint32_t i = 0; i < pairs; ++i) {
        if (a[i] != lib.want1 || b[i] != lib.want2) {
            return false;
        }
    }
    return true;
}

void BM_BlockFetch16384(benchmark::State& st) {
    library();
    std::vector<int16_t> a(kPairs), b(kPairs);
    uint32_t pairs = 0;
    fetchOnce(a, b, &pairs);
    if (!samplesMatch(a, b, pairs)) {
        st.SkipWithError("fetched samples differ from what the emulator's inputs give");
        return;
    }
    bool same = true;
    int64_t maxNs = 0;
    for (auto _ : st) {
        std::fill(a.begin(), a.end(), 0);
        const int64_t ns = fetchOnce(a, b, &pairs);
        same = same && samplesMatch(a, b, pairs);
        maxNs = std::max(maxNs, ns);
        st.SetIterationTime(static_cast<double>(ns) * 1e-9);
    }
    if (!same) {
        st.SkipWithError("a fetch gave other samples");
    }
    st.counters["pairs"] = pairs;
    st.counters["max_ms"] = static_cast<double>(maxNs) * 1e-6;
}
BENCHMARK(BM_BlockFetch16384)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);

// The floor: volatile reads of a byte, as many as the block's sample bytes take on the wire.
void BM_BareAccessLoop(benchmark::State& st) {
    volatile uint8_t reg = 0x40;
    uint32_t sum = 0;
    for (auto _ : st) {
        for (uint32_t i = 0; i < kAccessesPerByte * 2 * kPairs; ++i) {
            sum += reg;
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_BareAccessLoop)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--inputs=default") == 0) {
            gInputs = ""; // all defaults
            std::copy(argv + i + 1, argv + argc + 1, argv + i);
            --argc;
            break;
        }
    }
    benchmark::Initialize(&argc, argv);
    benchsupport::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double fetchMs = reporter.At("BM_BlockFetch16384/iterations:40/manual_time");
    const double bareMs = reporter.At("BM_BareAccessLoop");
    const double accesses = double(kAccessesPerByte) * 2 * kPairs;
    if (fetchMs > 0) {
        std::printf("inputs: %s\n", gInputs == kDcInputs ? gInputs : "the defaults");
        std::printf("block fetch of %u pairs: %.3f ms, %.1f%% of the %.0f ms period\n", kPairs,
                    fetchMs, 100 * fetchMs * 1e6 / kPeriodNs, kPeriodNs / 1e6);
        std::printf("  %.0f sample-byte accesses: %.1f ns an access\n", accesses,
                    fetchMs * 1e6 / accesses);
    }
    if (fetchMs > 0 && bareMs > 0) {
        std::printf("  ratio to the bare access loop (%.3f ms): %.1f\n", bareMs, fetchMs / bareMs);
    }
    benchmark::Shutdown();
    return 0;
}
