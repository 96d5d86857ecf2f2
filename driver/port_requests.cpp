// The library's side of the five port-access requests. Results of the requests are never
// looked at: a failed request simply leaves the output buffer as it was.

#include "library_state.h"

#include <cstring>

namespace qvaport {
namespace {

bool request(uint32_t code, const void* in, size_t inSize, void* out, size_t outSize,
             size_t* returned) {
    port::PortDevice* device = state().device_handle.get();
    return device != nullptr && device->control(code, in, inSize, out, outSize, returned);
}

} // namespace

void port_write(uint32_t reg, uint8_t value) {
    uint8_t in[5];
    std::memcpy(in, &reg, 4);
    in[4] = value;
    size_t returned = 0;
    request(port::kPortWrite, in, sizeof in, nullptr, 0, &returned);
}

uint8_t port_read(uint32_t reg) {
    uint8_t value = 0;
    size_t returned = 0;
    request(port::kPortRead, &reg, sizeof reg, &value, sizeof value, &returned);
    return value;
}

uint16_t samples_waiting(uint32_t mode) {
    uint16_t count = 0; // cleared first, so a failed request reads as nothing waiting
    size_t returned = 0;
    request(port::kSamplesWaiting, &mode, sizeof mode, &count, sizeof count, &returned);
    return count;
}

uint8_t dev_status() {
    const uint32_t one = 1;
    uint8_t status = 0;
    size_t returned = 0;
    request(port::kDevStatus, &one, sizeof one, &status, sizeof status, &returned);
    return status;
}

uint32_t read_block(uint32_t pairs, uint8_t* out) {
    size_t returned = 0;
    if (!request(port::kReadBlock, &pairs, sizeof pairs, out, 2 * port::kMaxBlockPairs,
                 &returned)) {
        return 0;
    }
    return static_cast<uint32_t>(returned);
}

} // namespace qvaport
