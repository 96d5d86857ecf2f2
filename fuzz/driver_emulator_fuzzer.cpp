// The driver library over the emulated digitiser on a virtual clock (1 us a register access, 1 ms
// a timer tick), with the wire between them disturbed as the input says: chosen status reads
// come back with bits flipped, and from a chosen access on the port goes silent (every read
// gives one value, writes are lost), as when the cable is pulled in the middle of a frame or an
// upload. Every export still returns within the requests of its work and keeps to its contract
// (driver_harness.h).
//
// Input: the digitiser's inputs (one of a few settings), the disturbance, then the operations;
// all but the operations come from the last bytes.

#include "check.h"
#include "driver_harness.h"
#include "emulator_bus.h"
#include "emulator_config.h"
#include "port_access_driver.h"

#include <algorithm>
#include <fuzzer/FuzzedDataProvider.h>
#include <limits>
#include <memory>
#include <vector>

namespace {

using qvaport::port::Register;

// Settings of QVAPORT_EMULATOR: the defaults, fast edges and noise, every input at its limit, and
// the hardware habits (a busy line that settles late, handshakes the library can and cannot
// wait for).
constexpr const char* kInputs[] = {
    "",
    "ch1=square:1000:5:1,ch2=dc:-3,ext=ch2,noise=0.5",
    "ch1=sine:1e9:10000:-10000,ch2=saw:0.01:10000:10000,ext=triangle:5:20,noise=10000",
    "ext=dc:0.5,ch1=triangle:50:0.2",
    "stale_busy=1",
    "slow_handshake=3",
    "slow_handshake=7",
};

struct Disturbance {
    std::vector<std::pair<uint64_t, uint8_t>> flips;            // status read, bits flipped
    uint64_t silentFrom = std::numeric_limits<uint64_t>::max(); // access
    uint8_t silentValue = 0xFF;
    uint64_t accesses = 0;
    uint64_t statusReads = 0;
};

// The wire, as it stays across endqva and startqva: the digitiser and its disturbance.
class DisturbedBus final : public qvaport::port::RegisterBus {
public:
    DisturbedBus(std::shared_ptr<qvaport::port::EmulatorBus> emulator, Disturbance* d)
        : emulator_(std::move(emulator)), d_(d) {}

    uint8_t read(Register reg) override {
        if (d_->accesses++ >= d_->silentFrom) {
            return d_->silentValue;
        }
        uint8_t value = emulator_->read(reg);
        if (reg == qvaport::port::kStatus) {
            const uint64_t index = d_->statusReads++;
            for (const auto& [at, bits] : d_->flips) {
                if (at == index) {
                    value ^= bits;
                }
            }
        }
        return value;
    }
    void write(Register reg, uint8_t value) override {
        if (d_->accesses++ < d_->silentFrom) {
            emulator_->write(reg, value);
        }
    }

private:
    std::shared_ptr<qvaport::port::EmulatorBus> emulator_;
    Disturbance* d_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const char* inputs = kInputs[in.ConsumeIntegralInRange<std::size_t>(0, std::size(kInputs) - 1)];
    std::string error;
    std::optional<digitiser::EmulatorConfig> config =
        digitiser::parseEmulatorConfig(inputs, &error);
    FUZZ_CHECK(config.has_value(), "QVAPORT_EMULATOR=%s: %s", inputs, error.c_str());

    Disturbance d;
    if (in.ConsumeBool()) {
        d.silentFrom = in.ConsumeIntegralInRange<uint64_t>(0, 400000);
        d.silentValue = in.ConsumeIntegral<uint8_t>();
    }
    for (int i = in.ConsumeIntegralInRange<int>(0, 8); i > 0; --i) {
        const auto at = in.ConsumeIntegralInRange<uint64_t>(0, 20000);
        d.flips.emplace_back(at, static_cast<uint8_t>(in.ConsumeIntegralInRange<int>(1, 255)));
    }

    auto clock = std::make_unique<digitiser::VirtualClock>(1000);
    digitiser::VirtualClock* time = clock.get();
    auto emulator =
        std::make_shared<qvaport::port::EmulatorBus>(std::move(*config), std::move(clock));
    fuzz::DriverHooks hooks;
    hooks.makeDevice = [&] {
        return std::make_unique<qvaport::port::PortAccessDriver>(
            std::make_unique<DisturbedBus>(emulator, &d));
    };
    hooks.pass = [time](int64_t ns) { time->advance(ns); };
    fuzz::RunDriver(in, hooks, 48);
    return 0;
}
