#pragma once
// The emulated digitiser wired to the port's registers.

#include "digitiser.h"
#include "register_bus.h"

#include <memory>

namespace qvaport::port {

class EmulatorBus final : public RegisterBus {
public:
    EmulatorBus(digitiser::EmulatorConfig config, std::unique_ptr<digitiser::Clock> clock)
        : clock_(std::move(clock)), digitiser_(std::move(config), *clock_) {}

    uint8_t read(Register reg) override { return digitiser_.readRegister(reg); }
    void write(Register reg, uint8_t value) override { digitiser_.writeRegister(reg, value); }
    void transfer(RegisterAccess* accesses, size_t count) override {
        digitiser_.transfer(accesses, count);
    }
    digitiser::Digitiser& digitiser() { return digitiser_; }

private:
    std::unique_ptr<digitiser::Clock> clock_;
    digitiser::Digitiser digitiser_;
};

// A bus onto a digitiser that outlives the device opened on it, as hardware outlives the
// handle of its port.
class SharedEmulatorBus final : public RegisterBus {
public:
    explicit SharedEmulatorBus(std::shared_ptr<EmulatorBus> emulator)
        : emulator_(std::move(emulator)) {}

    uint8_t read(Register reg) override { return emulator_->read(reg); }
    void write(Register reg, uint8_t value) override { emulator_->write(reg, value); }
    void transfer(RegisterAccess* accesses, size_t count) override {
        emulator_->transfer(accesses, count);
    }

private:
    std::shared_ptr<EmulatorBus> emulator_;
};

} // namespace qvaport::port
