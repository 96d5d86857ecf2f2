#pragma once
// The port-access device: the five synchronous requests the library sends for every register
// access and sample transfer. Backends answer them over a register bus (the emulated digitiser
// or a real port through ppdev); tests put a recording device in their place.

#include <cstddef>
#include <cstdint>

namespace qvaport::port {

// Request codes: device type 0x9C41, read access, buffered transfer, functions 0x900, 0x903-0x906.
constexpr uint32_t controlCode(uint32_t function) {
    return (0x9C41u << 16) | (1u << 14) | (function << 2);
}
enum Request : uint32_t {
    kPortRead = controlCode(0x900),       // in: register (4), out: value (1)
    kSamplesWaiting = controlCode(0x903), // in: mode (4), out: pairs ready (2)
    kDevStatus = controlCode(0x904),      // in: 1 (4), out: 16 while busy (1)
    kPortWrite = controlCode(0x905),      // in: register (4), value (1)
    kReadBlock = controlCode(0x906),      // in: pairs wanted 1..500 (4), out: 2 bytes a pair
};
static_assert(kPortRead == 0x9C416400u && kSamplesWaiting == 0x9C41640Cu &&
              kDevStatus == 0x9C416410u && kPortWrite == 0x9C416414u && kReadBlock == 0x9C416418u);

constexpr uint32_t kMaxBlockPairs = 500;

class PortDevice {
public:
    virtual ~PortDevice() = default;
    // One synchronous request. Returns false when it failed; a failed request leaves `out`
    // untouched. `returned` receives the number of bytes written to `out`.
    virtual bool control(uint32_t code, const void* in, size_t inSize, void* out, size_t outSize,
                         size_t* returned) = 0;
};

} // namespace qvaport::port
