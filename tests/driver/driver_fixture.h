#pragma once
// Starts the library from its load-time state on a device the test chooses, with the timer
// thread off so that the test drives Timerclk itself.

#include "emulator_bus.h"
#include "internal.h"
#include "port_access_driver.h"
#include "qvaport.h"
#include "recording_port.h"
#include "wire_decoder.h"

#include <gtest/gtest.h>

namespace qvaport::test {

class DriverFixture : public ::testing::Test {
protected:
    // Also called between the cases of a table that each start the library afresh.
    void TearDown() override {
        endqva();
        internal::setDeviceOpener({});
        internal::setTimerEnabled(true);
        internal::resetState();
        clock = nullptr;
        emulator = nullptr;
        log.clear();
        notes.clear();
    }

    void startOn(std::function<std::unique_ptr<port::PortDevice>()> make) {
        internal::resetState();
        internal::setTimerEnabled(false);
        internal::setDeviceOpener([make](std::string*) { return make(); });
        qvaconfig(1);
        startqva(1);
    }

    // The recording port; frames and requests land in `log`.
    void startRecording(uint8_t status = 0x90) {
        startOn([this, status] { return std::make_unique<RecordingPort>(&log, status, &closed); });
    }
    // The recording port answering from `script`.
    void startScripted() {
        startOn([this] { return std::make_unique<RecordingPort>(&log, &script); });
    }
    // A port with nothing attached, its status lines floating at `status`.
    void startFloating(uint8_t status) {
        startOn([this, status] {
            return std::make_unique<TeePort>(
                std::make_unique<port::PortAccessDriver>(std::make_unique<FloatingBus>(status)),
                &log);
        });
    }

    // The emulated digitiser on a virtual clock that charges 1 µs per register access.
    void startEmulator(const std::string& inputs) {
        std::string error;
        auto config = digitiser::parseEmulatorConfig(inputs, &error);
        ASSERT_TRUE(config) << error;
        startOn([this, config] {
            auto virtualClock = std::make_unique<digitiser::VirtualClock>(1000);
            clock = virtualClock.get();
            auto bus = std::make_unique<port::EmulatorBus>(*config, std::move(virtualClock));
            this->emulator = &bus->digitiser();
            return std::make_unique<TeePort>(
                std::make_unique<port::PortAccessDriver>(std::move(bus)), &log);
        });
    }

    // One timer tick, a millisecond after the last.
    void tick(int count = 1) {
        for (int i = 0; i < count; ++i) {
            if (clock) {
                clock->advance(1000000);
            }
            Timerclk(0, 0, 0, 0, 0);
        }
    }

    LibraryState& lib() { return state(); }

    // Writes `text` into the log between the requests around it.
    void note(std::string text) {
        log.push_back({kNote, static_cast<uint32_t>(notes.size()), 0, 0});
        notes.push_back(std::move(text));
    }
    // The log as steps (wire_decoder.h), emptied for the next part of a test.
    std::vector<std::string> takeSteps() {
        std::vector<std::string> steps = transcript(log, notes);
        log.clear();
        notes.clear();
        return steps;
    }

    std::vector<Request> log;
    std::vector<std::string> notes;
    PortScript script;
    int closed = 0;
    digitiser::VirtualClock* clock = nullptr;
    digitiser::Digitiser* emulator = nullptr;
};

} // namespace qvaport::test
