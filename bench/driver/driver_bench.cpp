// The driver's costs, each against its reference in the same run:
//  - port requests per 4-byte frame, against the 150..250 the protocol budgets;
//  - the library's real tick path (its periodic timer calling Timerclk and the timer path),
//    idle and while streaming at the fastest streamed rate, beside a bare thread that only
//    sleeps to 1 ms absolute deadlines, run at the same time over the same windows: tick rate,
//    wake-up lateness (median, p99, max) and CPU share of each, and their ratios.
//
// The windows are 5 s each, three of them; `--short` makes them 1 s for a quick look.

#include "emulator_bus.h"
#include "internal.h"
#include "port_access_driver.h"
#include "qvaport.h"
#include "recording_port.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <mutex>
#include <sys/prctl.h>
#include <thread>
#include <time.h>
#include <vector>

using namespace qvaport;

namespace {

int64_t windowMs = 5000;
constexpr int kWindows = 3;

std::unique_ptr<port::PortDevice> emulator(std::vector<test::Request>* log) {
    auto bus = std::make_unique<port::EmulatorBus>(digitiser::EmulatorConfig{},
                                                   std::make_unique<digitiser::SteadyClock>());
    auto driver = std::make_unique<port::PortAccessDriver>(std::move(bus));
    if (!log) {
        return driver;
    }
    return std::make_unique<test::TeePort>(std::move(driver), log);
}

void start(std::function<std::unique_ptr<port::PortDevice>()> make, bool timer) {
    internal::resetState();
    internal::setTimerEnabled(timer);
    internal::setDeviceOpener([make](std::string*) { return make(); });
    qvaconfig(1);
    startqva(1);
}

// Requests per count frame: the emulated digitiser answers every handshake at once; the
// recording port never answers a clock handshake, the dearest frame that still goes through.
void BM_RequestsPerFrame(benchmark::State& st) {
    std::vector<test::Request> log;
    if (st.range(0) == 0) {
        start([&] { return emulator(&log); }, false);
    } else {
        start([&] { return std::make_unique<test::RecordingPort>(&log); }, false);
    }
    size_t frames = 0;
    for (auto _ : st) {
        log.clear();
        set_count(1000);
        ++frames;
    }
    st.counters["requests_per_frame"] = static_cast<double>(log.size());
    st.counters["budget_low"] = 150;
    st.counters["budget_high"] = 250;
    st.counters["frames_per_s"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    endqva();
}
BENCHMARK(BM_RequestsPerFrame)->Arg(0)->Arg(1)->ArgName("slow_handshakes");

int64_t monotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return int64_t{t.tv_sec} * 1000000000 + t.tv_nsec;
}

int64_t threadCpuNs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return int64_t{t.tv_sec} * 1000000000 + t.tv_nsec;
}

// Wake-up lateness of the ticks of one side, in ns, gathered over all windows.
struct Lateness {
    std::vector<int64_t> ns;
    double at(double p) {
        if (ns.empty()) {
            return 0;
        }
        std::sort(ns.begin(), ns.end());
        return double(ns[size_t(p * double(ns.size() - 1))]);
    }
};

// The real tick path reports each tick here, from the library's timer thread.
std::mutex tickMutex;
Lateness realTicks;
bool recordTicks = false;
void onTick(int64_t dueNs, int64_t wokeNs) {
    std::lock_guard lock(tickMutex);
    if (recordTicks) {
        realTicks.ns.push_back(wokeNs - dueNs);
    }
}

// The reference: a thread that only sleeps to 1 ms absolute deadlines until told to stop, with
// the timer slack the library's timer thread asks for, so that only the tick path differs.
struct BareLoop {
    Lateness late;
    int64_t cpuNs = 0;
    int64_t wallNs = 0;
    void run(const std::atomic<bool>& stop) {
        prctl(PR_SET_TIMERSLACK, 1000UL, 0, 0, 0);
        late.ns.reserve(size_t(windowMs) + 100);
        const int64_t cpu0 = threadCpuNs();
        const int64_t wall0 = monotonicNs();
        int64_t due = wall0;
        while (!stop.load(std::memory_order_relaxed)) {
            due += 1000000;
            const timespec t{static_cast<time_t>(due / 1000000000),
                             static_cast<long>(due % 1000000000)};
            while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) == EINTR) {
            }
            late.ns.push_back(monotonicNs() - due);
        }
        cpuNs = threadCpuNs() - cpu0;
        wallNs = monotonicNs() - wall0;
    }
};

// Windows of the real tick path with the bare loop running beside it, idle or draining a
// streamed capture at the fastest streamed rate while the program's 55 ms reads go on.
void BM_TickPathBesideBareLoop(benchmark::State& st) {
    const bool streaming = st.range(0) != 0;
    internal::setTickObserver(onTick);
    start([] { return emulator(nullptr); }, true);
    set_count(16384);
    set_sweep(11);
    if (streaming) {
        trigcapdly(0);
    }
    std::vector<int16_t> a(16384), b(16384);
    Lateness bareLate;
    int64_t timerCpu = 0, bareCpu = 0, wall = 0, bareWall = 0;
    uint64_t pairs = 0;
    for (auto _ : st) {
        for (int w = 0; w < kWindows; ++w) {
            std::atomic<bool> stop{false};
            BareLoop bare;
            {
                std::lock_guard lock(tickMutex);
                recordTicks = true;
            }
            const int64_t cpu0 = internal::timerThreadCpuNs(), wall0 = monotonicNs();
            std::thread loop([&] { bare.run(stop); });
            while (monotonicNs() - wall0 < windowMs * 1000000) { // the program reads every 55 ms
                std::this_thread::sleep_for(std::chrono::milliseconds(55));
                if (streaming) {
                    chk_trace();
                    pairs += read_samples(a.data(), b.data(), 16384);
                }
            }
            stop = true;
            loop.join();
            {
                std::lock_guard lock(tickMutex);
                recordTicks = false;
            }
            timerCpu += internal::timerThreadCpuNs() - cpu0;
            wall += monotonicNs() - wall0;
            bareCpu += bare.cpuNs;
            bareWall += bare.wallNs;
            bareLate.ns.insert(bareLate.ns.end(), bare.late.ns.begin(), bare.late.ns.end());
        }
    }
    endqva();
    internal::setTickObserver(nullptr);
    std::lock_guard lock(tickMutex);
    const double realRate = double(realTicks.ns.size()) / (double(wall) * 1e-9);
    const double bareRate = double(bareLate.ns.size()) / (double(bareWall) * 1e-9);
    const double timerShare = double(timerCpu) / double(wall);
    const double bareShare = double(bareCpu) / double(bareWall);
    st.counters["windows"] = kWindows;
    st.counters["window_s"] = double(windowMs) / 1000;
    st.counters["ticks_per_s"] = realRate;
    st.counters["bare_ticks_per_s"] = bareRate;
    st.counters["tick_rate_ratio"] = bareRate > 0 ? realRate / bareRate : 0;
    const double p50 = realTicks.at(0.5), p99 = realTicks.at(0.99);
    const double bareP50 = bareLate.at(0.5), bareP99 = bareLate.at(0.99);
    st.counters["late_p50_us"] = p50 / 1000;
    st.counters["late_p99_us"] = p99 / 1000;
    st.counters["late_max_us"] = realTicks.at(1.0) / 1000;
    st.counters["bare_late_p50_us"] = bareP50 / 1000;
    st.counters["bare_late_p99_us"] = bareP99 / 1000;
    st.counters["bare_late_max_us"] = bareLate.at(1.0) / 1000;
    st.counters["late_p50_ratio"] = bareP50 > 0 ? p50 / bareP50 : 0;
    st.counters["late_p99_ratio"] = bareP99 > 0 ? p99 / bareP99 : 0;
    st.counters["cpu_percent"] = 100 * timerShare;
    st.counters["bare_cpu_percent"] = 100 * bareShare;
    st.counters["cpu_ratio_to_bare"] = bareShare > 0 ? timerShare / bareShare : 0;
    st.counters["pairs_read"] = static_cast<double>(pairs);
    realTicks.ns.clear();
}
BENCHMARK(BM_TickPathBesideBareLoop)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("streaming")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--short") == 0) {
            windowMs = 1000;
        } else {
            args.push_back(argv[i]);
        }
    }
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
