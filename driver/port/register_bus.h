#pragma once
// The three registers of one parallel port, as the port-access device reaches them.

#include <cstdint>

namespace qvaport::port {

enum Register : int { kData = 0, kStatus = 1, kControl = 2 };

class RegisterBus {
public:
    virtual ~RegisterBus() = default;
    virtual uint8_t read(Register reg) = 0;
    virtual void write(Register reg, uint8_t value) = 0;
};

} // namespace qvaport::port
