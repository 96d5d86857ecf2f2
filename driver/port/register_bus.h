#pragma once
// The three registers of one parallel port, as the port-access device reaches them.

#include "register_access.h"

#include <cstddef>
#include <cstdint>

namespace qvaport::port {

enum Register : int { kData = 0, kStatus = 1, kControl = 2 };

using digitiser::RegisterAccess;

class RegisterBus {
public:
    virtual ~RegisterBus() = default;
    virtual uint8_t read(Register reg) = 0;
    virtual void write(Register reg, uint8_t value) = 0;
    // A sequence of accesses, each one a register access of its own, in order; reads store
    // their value. A bus may hold the port for the whole sequence, as a driver request does.
    virtual void transfer(RegisterAccess* accesses, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            RegisterAccess& a = accesses[i];
            const auto reg = static_cast<Register>(a.reg);
            if (a.write) {
                write(reg, a.value);
            } else {
                a.value = read(reg);
            }
        }
    }
};

} // namespace qvaport::port
