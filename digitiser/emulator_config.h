#pragma once
// The emulated inputs, parsed from QVAPORT_EMULATOR.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace digitiser {

struct Signal {
    enum class Shape { Dc, Sine, Square, Triangle, Saw };
    Shape shape = Shape::Dc;
    double frequencyHz = 0;
    double amplitudeV = 0;
    double offsetV = 0; // the DC part, which AC coupling removes; for Dc the level itself

    double at(double seconds) const; // the instantaneous value in volts
    bool operator==(const Signal&) const = default;
};

struct EmulatorConfig {
    enum class ExtSource { Signal, Ch1, Ch2 };
    Signal ch1{Signal::Shape::Sine, 50, 20, 0};
    Signal ch2{Signal::Shape::Triangle, 20, 10, -5};
    Signal ext{};
    ExtSource extSource = ExtSource::Ch1;
    double noiseRmsV = 0;

    // What real hardware does that tests need, all off by default.
    bool staleBusy = false;   // the busy byte reads 16 once after each arm frame
    int slowHandshake = 0;    // status reads that pass before a handshake is answered
    int64_t accessCostNs = 0; // real time each register access takes (the real-time clock)

    bool operator==(const EmulatorConfig&) const = default;
};

// Parses a comma-separated item list. Items not given keep their defaults. On a malformed item
// returns nothing and sets `error` to a message that names the item.
std::optional<EmulatorConfig> parseEmulatorConfig(std::string_view text, std::string* error);

} // namespace digitiser
