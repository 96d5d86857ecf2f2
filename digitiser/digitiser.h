#pragma once
// The emulated digitiser, seen from the PC only through its three port registers.

#include "clock.h"
#include "emulator_config.h"
#include "register_access.h"

#include <cstdint>
#include <memory>

namespace digitiser {

class Digitiser {
public:
    // `clock` must outlive the digitiser.
    Digitiser(EmulatorConfig config, Clock& clock);
    ~Digitiser();
    Digitiser(const Digitiser&) = delete;
    Digitiser& operator=(const Digitiser&) = delete;

    // reg: 0 data, 1 status, 2 control.
    uint8_t readRegister(int reg);
    void writeRegister(int reg, uint8_t value);
    // A sequence of accesses in one bus transaction: each is taken exactly as if it came alone,
    // in order; no other caller's access comes between them. Reads store their value.
    void transfer(RegisterAccess* accesses, size_t count);

    // What the digitiser holds, as sent over the wire (for tests and diagnostics).
    struct Settings {
        uint8_t frontEnd = 0;
        bool blockRate = false;
        uint16_t rateValue = 0; // streamed: divisor; block: rate code
        uint16_t count = 0;
        uint8_t triggerByte = 0;
        uint16_t delayTicks = 0;
        bool triggered = false;
        int framesTaken = 0;
    };
    Settings settings() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace digitiser
