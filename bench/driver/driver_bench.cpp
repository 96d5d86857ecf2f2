// The driver's costs, each against its reference in the same run:
//  - port requests per 4-byte frame, against the 150..250 the protocol budgets;
//  - the timer thread's CPU time against wall time, idle and while streaming at the fastest
//    streamed rate;
//  - the timer's wake-up lateness against its 1 ms period (p50, p99).

#include "emulator_bus.h"
#include "internal.h"
#include "periodic_timer.h"
#include "port_access_driver.h"
#include "qvaport.h"
#include "recording_port.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <thread>
#include <time.h>

using namespace qvaport;

namespace {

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

// The reference: a thread that only sleeps to 1 ms absolute deadlines, so that the share below
// can be read against what the machine charges for the wake-ups alone.
double bareSleepLoopShare() {
    double share = 0;
    std::thread([&] {
        timespec cpu0{}, cpu1{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu0);
        const int64_t wall0 = monotonicNs();
        int64_t due = wall0;
        for (int i = 0; i < 1000; ++i) {
            due += 1000000;
            const timespec t{static_cast<time_t>(due / 1000000000),
                             static_cast<long>(due % 1000000000)};
            clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr);
        }
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu1);
        const double cpu =
            double(cpu1.tv_sec - cpu0.tv_sec) * 1e9 + double(cpu1.tv_nsec - cpu0.tv_nsec);
        share = cpu / double(monotonicNs() - wall0);
    }).join();
    return share;
}

// The timer thread's share of one core over one second, idle or draining a streamed capture.
void BM_TimerCpuShare(benchmark::State& st) {
    const double bare = bareSleepLoopShare();
    const bool streaming = st.range(0) != 0;
    start([] { return emulator(nullptr); }, true);
    set_count(16384);
    set_sweep(11);
    if (streaming) {
        trigcapdly(0);
    }
    std::vector<int16_t> a(16384), b(16384);
    double share = 0;
    uint64_t pairs = 0;
    for (auto _ : st) {
        const int64_t cpu0 = internal::timerThreadCpuNs(), wall0 = monotonicNs();
        for (int step = 0; step < 18; ++step) { // the program reads every 55 ms
            std::this_thread::sleep_for(std::chrono::milliseconds(55));
            if (streaming) {
                chk_trace();
                pairs += read_samples(a.data(), b.data(), 16384);
            }
        }
        share = double(internal::timerThreadCpuNs() - cpu0) / double(monotonicNs() - wall0);
    }
    st.counters["cpu_percent_of_wall"] = 100 * share;
    st.counters["bare_sleep_loop_percent"] = 100 * bare;
    st.counters["ratio_to_bare_loop"] = bare > 0 ? share / bare : 0;
    st.counters["goal_percent"] = streaming ? 2 : 1;
    st.counters["pairs_read"] = static_cast<double>(pairs);
    endqva();
}
BENCHMARK(BM_TimerCpuShare)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("streaming")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// How late the ticks come, against the period.
void BM_TimerLateness(benchmark::State& st) {
    std::vector<int64_t> late;
    late.reserve(4000);
    for (auto _ : st) {
        PeriodicTimer timer;
        timer.start(1000000, [&](int64_t due) { late.push_back(monotonicNs() - due); });
        std::this_thread::sleep_for(std::chrono::seconds(2));
        timer.stop();
    }
    std::sort(late.begin(), late.end());
    auto pct = [&](double p) {
        return late.empty() ? 0.0 : double(late[size_t(p * (late.size() - 1))]);
    };
    st.counters["p50_us"] = pct(0.50) / 1000;
    st.counters["p99_us"] = pct(0.99) / 1000;
    st.counters["period_us"] = 1000;
    st.counters["ticks"] = static_cast<double>(late.size());
}
BENCHMARK(BM_TimerLateness)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
