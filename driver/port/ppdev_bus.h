#pragma once
// A real parallel port through Linux ppdev: claimed while open, released on close.

#include "register_bus.h"

#include <memory>
#include <string>

namespace qvaport::port {

class PpdevBus final : public RegisterBus {
public:
    // Opens and claims the port; returns nothing and sets `error` when that fails.
    static std::unique_ptr<PpdevBus> open(const std::string& path, std::string* error);
    ~PpdevBus() override;

    uint8_t read(Register reg) override;
    void write(Register reg, uint8_t value) override;

private:
    explicit PpdevBus(int fd) : fd_(fd) {}
    int fd_;
};

} // namespace qvaport::port
