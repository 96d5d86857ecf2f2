#pragma once
// The port-access device over a register bus: register reads and writes pass straight through,
// and the sample requests speak the digitiser's byte-read protocol (see digitiser/README.md).

#include "port_device.h"
#include "register_bus.h"

#include <array>
#include <memory>
#include <mutex>

namespace qvaport::port {

class PortAccessDriver final : public PortDevice {
public:
    explicit PortAccessDriver(std::unique_ptr<RegisterBus> bus);

    bool control(uint32_t code, const void* in, size_t inSize, void* out, size_t outSize,
                 size_t* returned) override;

private:
    // What a strobe reads, on data bits 1-2.
    enum Select : uint8_t { kSamples = 0, kStreamWaiting = 1, kBlockReady = 2, kBusy = 3 };

    // A request's register accesses are queued and then put on the bus as one sequence.
    void queue(Register reg, uint8_t value) { ops_[queued_++] = {uint8_t(reg), value, true}; }
    static constexpr size_t kStrobeAccesses = 6;
    using Strobe = std::array<RegisterAccess, kStrobeAccesses>;
    // One byte strobed with SEL `select` on control c.
    static Strobe strobeAccesses(Select select, uint8_t c);
    size_t queueStrobe(Select select); // returns where the strobe's accesses start
    uint8_t strobedByte(size_t at) const;
    void flush();

    uint8_t strobeByte(Select select);
    uint16_t query16(Select select);
    void writeControl(uint8_t value);
    uint32_t readBlock(uint32_t wanted, uint8_t* out, size_t outSize);

    static constexpr size_t kMaxQueued = 2 + 2 * kMaxBlockPairs * kStrobeAccesses;

    std::mutex mutex_; // requests are atomic with respect to each other, as in a kernel driver
    std::unique_ptr<RegisterBus> bus_;
    uint8_t control_ = 4;    // last value written to the control register
    uint32_t available_ = 0; // pairs the last count promised and not yet read
    std::array<RegisterAccess, kMaxQueued> ops_{};
    size_t queued_ = 0;
};

} // namespace qvaport::port
