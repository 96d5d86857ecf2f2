// Port selection, start and stop, the timer callback and the delay counter.

#include "internal.h"
#include "periodic_timer.h"
#include "port/device_factory.h"
#include "qvaport.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pthread.h>
#include <time.h>

namespace qvaport {

// In nanoseconds, longest first. The first entry is close to the int32_t limit of 2147483647, so a
// much longer period would need a wider type.
int32_t kSamplePeriodNs[kRateCount] = {2000000000, 1000000000, 400000000, 200000000, 100000000,
                                       40000000,   20000000,   10000000,  4000000,   2000000,
                                       1000000,    400000,     200000,    100000,    40000,
                                       20000,      10000,      4000,      2000,      1000};

namespace {

uint16_t full_scale_table[8] = {30000, 15000, 6000, 3000, 1500, 600, 300, 150};
constexpr uint16_t port_table[3] = {0x378, 0x278, 0x3BC};

DeviceInfo device_info = {1, 0x0902, 6, 8, nullptr, 20, 12, nullptr, 16384};

// Capabilities of our timer service, in milliseconds.
constexpr uint32_t kTimerMinPeriod = 1;
constexpr uint32_t kTimerMaxPeriod = 1000000;

PeriodicTimer& timer() {
    static PeriodicTimer* t = new PeriodicTimer; // never destroyed: exit() must not join it
    return *t;
}
bool timer_enabled = true;
// Atomic because the timer thread loads it while another thread may store it.
std::atomic<internal::TickObserver> tick_observer{nullptr};
internal::DeviceOpener device_opener;

// An index outside 0 to 2, such as -1 or 3, gives 0, which callers read as no such port.
uint16_t base_for(int32_t index) {
    return index >= 0 && index <= 2 ? port_table[index] : 0;
}

// The timer path reads the addresses under the port lock, so a re-selection takes it too.
void select_port(uint16_t base) {
    LibraryState& s = state();
    std::lock_guard lock(s.port_lock);
    s.port_base = base;
    s.status_port = static_cast<uint16_t>(base + 1);
    s.control_port = static_cast<uint16_t>(base + 2);
}

std::unique_ptr<port::PortDevice> open_device(std::string* error) {
    return device_opener ? device_opener(error) : port::openConfiguredDevice(error);
}

} // namespace

LibraryState& state() {
    static LibraryState* s = new LibraryState; // outlives every caller, including atexit handlers
    return *s;
}

void internal::setDeviceOpener(DeviceOpener opener) {
    device_opener = std::move(opener);
}
void internal::setTickObserver(TickObserver observer) {
    tick_observer.store(observer);
}
void internal::setTimerEnabled(bool enabled) {
    timer_enabled = enabled;
}
void internal::powerOffEmulator() {
    port::powerOffEmulator();
}

// running() is tested first, so the handle is asked for only while there is a thread. A reading of
// 2 s and 500 ns returns 2000000500; widening tv_sec first keeps the product in 64 bits.
int64_t internal::timerThreadCpuNs() {
    clockid_t id;
    timespec t{};
    if (!timer().running() || pthread_getcpuclockid(timer().nativeHandle(), &id) != 0 ||
        clock_gettime(id, &t) != 0) {
        return -1;
    }
    return int64_t{t.tv_sec} * 1000000000 + t.tv_nsec;
}

// Works under the port lock; timer_enabled, tick_observer and device_opener keep what the hooks
// set.
void internal::resetState() {
    LibraryState& s = state();
    std::lock_guard lock(s.port_lock);
    s.port_base = s.status_port = s.control_port = 0;
    s.started = 0;
    s.device_handle.reset();
    s.timer_period = s.timer_id = 0;
    s.tick_skip = -5;
    s.delay_counter = 0;
    s.sample_count = 0;
    s.rate_index = 0;
    s.stream_divisor = 2;
    s.stream_mode = 0;
    s.trig_mode = s.trig_level_byte = s.trig_source = s.trig_delay = 0;
    s.frontend_reg = 0;
    std::memset(s.frame, 0, sizeof s.frame);
    s.busy_mark = 0;
    std::memset(s.ch1_store, 0, sizeof s.ch1_store);
    std::memset(s.ch2_store, 0, sizeof s.ch2_store);
    s.captured_count = 0;
    s.capture_status = 0;
    s.stream_enabled = s.status_recheck = s.poll_guard = 0;
    s.arm_unanswered = 0;
    s.no_ack_reported = false;
    device_info.dev_type = 1;
    device_info.full_scale_mv = nullptr;
    device_info.sample_period_ns = nullptr;
}

} // namespace qvaport

using namespace qvaport;

extern "C" {

const DeviceInfo* qvaconfig(int32_t port_index) {
    device_info.full_scale_mv = full_scale_table;
    device_info.sample_period_ns = kSamplePeriodNs;
    const uint16_t base = base_for(port_index);
    select_port(base);
    if (base == 0) {
        device_info.dev_type = -1;
    }
    return &device_info;
}

// An invalid index keeps the port chosen earlier, and a call while started still switches the port
// but returns before touching the timer or device. If the device cannot be opened the process
// exits with status 1, so the caller gets no error to handle.
void startqva(int32_t port_index) {
    LibraryState& s = state();
    if (const uint16_t base = base_for(port_index); base != 0) {
        select_port(base);
    }
    if (s.started == 1) {
        return;
    }
    // Set before the timer starts: ticks one to five only count up from -5 to 0, and the sixth is
    // the first to run timer_path.
    s.tick_skip = -5;
    const uint32_t m = kTimerMinPeriod == 0 ? 1 : kTimerMinPeriod;
    s.timer_period = m < kTimerMaxPeriod ? m : kTimerMaxPeriod;
    // The timer runs before the device is open; until then the timer path finds no device.
    if (timer_enabled) {
        timer().start(int64_t{s.timer_period} * 1000000, [](int64_t dueNs) {
            // Loaded once per tick so that both tests below agree even if the observer is replaced
            // meanwhile. The wake time is read before Timerclk, so the tick's own work is not
            // counted as lateness.
            const internal::TickObserver observe = tick_observer.load(std::memory_order_relaxed);
            timespec woke{};
            if (observe) {
                clock_gettime(CLOCK_MONOTONIC, &woke);
            }
            Timerclk(1, 0, 0, 0, 0);
            if (observe) {
                observe(dueNs, int64_t{woke.tv_sec} * 1000000000 + woke.tv_nsec);
            }
        });
        s.timer_id = 1;
    }

    std::string error;
    std::unique_ptr<port::PortDevice> device = open_device(&error);
    if (!device) {
        timer().stop();
        std::fprintf(stderr, "qvaport: cannot open the port-access device %s\n", error.c_str());
        std::exit(1);
    }
    {
        // The timer thread may already be ticking, and timer_path tests device_handle under this
        // lock.
        std::lock_guard lock(s.port_lock);
        s.device_handle = std::move(device);
    }
    s.started = 1;
}

void endqva(void) {
    LibraryState& s = state();
    if (s.started != 1) {
        return;
    }
    // The timer goes first, then the device under the lock; a direct Timerclk call after that
    // finds device_handle empty, and timer_path returns early.
    timer().stop();
    s.timer_id = 0;
    s.started = 0;
    std::lock_guard lock(s.port_lock);
    s.device_handle.reset();
}

// The arguments are ignored. The delay counter advances before the skip test, so delays run on
// while polling is held back. A positive tick_skip drops one tick whatever its size: 3 is set to
// 0, and the next tick polls.
void Timerclk(uint32_t, uint32_t, uintptr_t, uintptr_t, uintptr_t) {
    LibraryState& s = state();
    s.delay_counter.fetch_add(2, std::memory_order_relaxed);
    const int32_t skip = s.tick_skip.load();
    if (skip == 0) {
        timer_path();
    } else if (skip < 0) {
        s.tick_skip.store(skip + 1);
    } else {
        s.tick_skip.store(0);
    }
}

// Returns the delay counter, as read_delay does, and asks the device nothing.
uint32_t chkstatus(void) {
    return state().delay_counter.load(std::memory_order_relaxed);
}
void start_delay(void) {
    state().delay_counter.store(0, std::memory_order_relaxed);
}
// Each tick adds 2, so after start_delay a limit of 10 gives 1 through four ticks and 0 from the
// fifth; a limit of 0 gives 0 at once.
int32_t test_delay(uint32_t limit) {
    return state().delay_counter.load(std::memory_order_relaxed) < limit ? 1 : 0;
}
uint32_t read_delay(void) {
    return state().delay_counter.load(std::memory_order_relaxed);
}

int32_t set_chans(int32_t) {
    return 0;
}

} // extern "C"
