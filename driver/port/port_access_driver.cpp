/*
 * Answers the port requests by turning them into register accesses on a bus. Counts, busy status
 * and samples are built from strobes: the accesses are queued, sent as one transfer, and decoded
 * from the status values the transfer leaves in the queue. The last control value and the number
 * of promised pairs carry over between requests, so a count has to come before a block read. One
 * mutex covers each request, because all of them share this state and the queue.
 */
#include "port_access_driver.h"

#include <algorithm>
#include <cstring>

namespace qvaport::port {
namespace {

uint32_t readU32(const void* in) {
    uint32_t v;
    std::memcpy(&v, in, 4);
    return v;
}

// Bases of the ports are multiples of four, so an absolute address names its register by its
// two low bits: port_base reads as data, control_port writes as control.
bool registerOf(uint32_t address, Register* reg) {
    // 0x378, 0x379 and 0x37A give 0, 1 and 2, and so do the bare register numbers. A remainder of
    // 3 fails the request before the bus is touched.
    switch (address & 3) {
    case 0:
        *reg = kData;
        return true;
    case 1:
        *reg = kStatus;
        return true;
    case 2:
        *reg = kControl;
        return true;
    default:
        return false;
    }
}

// Each status byte carries four bits, in bits 7, 6, 5 and 3. Adding 8 after the mask carries bit 3
// into the empty bit 4, which makes the nibble contiguous; the final XOR flips the top bit of both
// nibbles. For s1 = 0x28 and s2 = 0xC8 the nibbles are 3 and 0xD, and 0xD3 ^ 0x88 gives 0x5B.
uint8_t decodeByte(uint8_t s1, uint8_t s2) {
    const uint8_t low = static_cast<uint8_t>(((s1 & 0xE8) + 8) >> 4);
    const uint8_t high = static_cast<uint8_t>(((s2 & 0xE8) + 8) & 0xF0);
    return static_cast<uint8_t>((high | low) ^ 0x88);
}

} // namespace

PortAccessDriver::PortAccessDriver(std::unique_ptr<RegisterBus> bus) : bus_(std::move(bus)) {}

void PortAccessDriver::writeControl(uint8_t value) {
    // Strobes raise bit 3 over this remembered value and then restore it, so a control write that
    // bypassed it would be undone by the next strobe.
    control_ = value;
    bus_->write(kControl, value);
}

// data := SEL, control := c + 8, s1 := status, data := SEL + HALF, s2 := status, control := c.
PortAccessDriver::Strobe PortAccessDriver::strobeAccesses(Select select, uint8_t c) {
    // The status reads must stay at positions 2 and 4, where strobedByte and readBlock pick up the
    // low and high nibbles.
    return {{{uint8_t(kData), uint8_t(select << 1), true},
             {uint8_t(kControl), uint8_t(c | 8), true},
             {uint8_t(kStatus), 0, false},
             {uint8_t(kData), uint8_t((select << 1) | 1), true},
             {uint8_t(kStatus), 0, false},
             {uint8_t(kControl), c, true}}};
}

size_t PortAccessDriver::queueStrobe(Select select) {
    const size_t at = queued_;
    const Strobe s = strobeAccesses(select, control_);
    std::copy(s.begin(), s.end(), ops_.begin() + static_cast<std::ptrdiff_t>(at));
    queued_ += kStrobeAccesses;
    return at;
}

uint8_t PortAccessDriver::strobedByte(size_t at) const {
    return decodeByte(ops_[at + 2].value, ops_[at + 4].value);
}

void PortAccessDriver::flush() {
    bus_->transfer(ops_.data(), queued_);
    // Only the count is reset. The values read stay in ops_, so they can be decoded until the next
    // request queues over them.
    queued_ = 0;
}

// One byte strobed, then HALF back to 1 (data := 1).
uint8_t PortAccessDriver::strobeByte(Select select) {
    const size_t at = queueStrobe(select);
    queue(kData, 1);
    flush();
    return strobedByte(at);
}

uint16_t PortAccessDriver::query16(Select select) {
    // Two strobes on the same selection deliver the low byte first: 0x2C and then 0x01 make 300.
    const size_t low = queueStrobe(select);
    const size_t high = queueStrobe(select);
    queue(kData, 1);
    flush();
    return static_cast<uint16_t>(strobedByte(low) | (strobedByte(high) << 8));
}

uint32_t PortAccessDriver::readBlock(uint32_t wanted, uint8_t* out, size_t outSize) {
    // Limited by the request, the last count and the room in the buffer. With 700 promised, three
    // requests for 500 yield 500, 200 and 0 pairs; the last returns without touching the bus.
    const uint32_t pairs = std::min<uint32_t>({wanted, available_, uint32_t(outSize / 2)});
    if (pairs == 0) {
        return 0;
    }
    // Strobes go out on 7 while the stream gate (control bit 0) is open, else on 5.
    queue(kData, 1);
    control_ = (control_ & 1) != 0 ? 7 : 5;
    queue(kControl, control_);
    // The strobes are copied into the queue through a local pointer: each store of an access
    // byte would otherwise make the members be read again after it.
    RegisterAccess* const first = ops_.data() + queued_;
    const Strobe strobe = strobeAccesses(kSamples, control_);
    const size_t bytes = 2 * static_cast<size_t>(pairs);
    for (size_t i = 0; i < bytes; ++i) {
        std::memcpy(first + i * kStrobeAccesses, strobe.data(), sizeof strobe);
    }
    queued_ += bytes * kStrobeAccesses;
    flush();
    for (size_t i = 0; i < bytes; ++i) {
        const RegisterAccess* at = first + i * kStrobeAccesses;
        out[i] = decodeByte(at[2].value, at[4].value);
    }
    available_ -= pairs;
    return 2 * pairs;
}

bool PortAccessDriver::control(uint32_t code, const void* in, size_t inSize, void* out,
                               size_t outSize, size_t* returned) {
    std::lock_guard lock(mutex_);
    *returned = 0;
    Register reg{};
    switch (code) {
    case kPortRead:
        if (inSize < 4 || outSize < 1 || !registerOf(readU32(in), &reg)) {
            return false;
        }
        *static_cast<uint8_t*>(out) = bus_->read(reg);
        *returned = 1;
        return true;
    case kPortWrite: {
        if (inSize < 5 || !registerOf(readU32(in), &reg) || reg == kStatus) {
            return false;
        }
        const uint8_t value = static_cast<const uint8_t*>(in)[4];
        if (reg == kControl) {
            writeControl(value);
        } else {
            bus_->write(reg, value);
        }
        return true;
    }
    case kSamplesWaiting: {
        if (inSize < 4 || outSize < 2) {
            return false;
        }
        const uint16_t count = query16(readU32(in) == 1 ? kStreamWaiting : kBlockReady);
        // Replaces what was left of the previous count instead of adding to it.
        available_ = count;
        std::memcpy(out, &count, 2);
        *returned = 2;
        return true;
    }
    case kDevStatus: {
        if (inSize < 4 || outSize < 1) {
            return false;
        }
        const uint8_t busy = strobeByte(kBusy);
        *static_cast<uint8_t*>(out) = busy;
        *returned = 1;
        return true;
    }
    case kReadBlock: {
        if (inSize < 4) {
            return false;
        }
        const uint32_t wanted = readU32(in);
        // The upper bound also keeps the queue within its array: 500 pairs need 2 + 1000 * 6
        // accesses, exactly kMaxQueued.
        if (wanted < 1 || wanted > kMaxBlockPairs) {
            return false;
        }
        *returned = readBlock(wanted, static_cast<uint8_t*>(out), outSize);
        return true;
    }
    default:
        return false;
    }
}

} // namespace qvaport::port
