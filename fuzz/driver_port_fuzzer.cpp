// The driver library over a port whose status register reads as bytes the input gives, in
// turn and over again: whatever the lines show (no digitiser, a floating port, one that
// answers at random), every export returns within the requests of its work and keeps to its
// contract (driver_harness.h).
//
// Input: the status bytes (their count from the last bytes), then the operations.

#include "driver_harness.h"
#include "port_access_driver.h"
#include "register_bus.h"

#include <fuzzer/FuzzedDataProvider.h>
#include <vector>

namespace {

using qvaport::port::Register;

// Status reads give the bytes in turn; the data register reads back what was written last.
class FuzzedStatusBus final : public qvaport::port::RegisterBus {
public:
    explicit FuzzedStatusBus(const std::vector<uint8_t>* status) : status_(status) {}

    uint8_t read(Register reg) override {
        if (reg != qvaport::port::kStatus) {
            return reg == qvaport::port::kData ? data_ : control_;
        }
        if (status_->empty()) {
            return 0xFF; // a port with nothing on it
        }
        const uint8_t value = (*status_)[next_];
        next_ = (next_ + 1) % status_->size();
        return value;
    }
    void write(Register reg, uint8_t value) override {
        (reg == qvaport::port::kData ? data_ : control_) = value;
    }

private:
    const std::vector<uint8_t>* status_;
    std::size_t next_ = 0;
    uint8_t data_ = 0;
    uint8_t control_ = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const auto count = in.ConsumeIntegralInRange<std::size_t>(0, 256);
    const std::vector<uint8_t> status = in.ConsumeBytes<uint8_t>(count);
    fuzz::DriverHooks hooks;
    hooks.makeDevice = [&status] {
        return std::make_unique<qvaport::port::PortAccessDriver>(
            std::make_unique<FuzzedStatusBus>(&status));
    };
    fuzz::RunDriver(in, hooks, 64);
    return 0;
}
