/*
 * Chooses the bus behind the port from the environment and puts a PortAccessDriver on top of it.
 * The emulator sits in one process-wide slot under a mutex and is handed out by shared pointer, so
 * closing a device drops only that device's reference. Each open parses the inputs again and
 * compares them with the stored ones to decide between reuse and replacement.
 */
#include "device_factory.h"

#include "port_access_driver.h"
#include "ppdev_bus.h"

#include <cstdlib>
#include <mutex>

namespace qvaport::port {
namespace {

struct PoweredEmulator {
    std::mutex mutex;
    digitiser::EmulatorConfig config; // what it was powered on with
    std::shared_ptr<EmulatorBus> bus;
};

PoweredEmulator& powered() {
    static auto* p = new PoweredEmulator; // never destroyed: the timer may still run at exit
    return *p;
}

std::shared_ptr<EmulatorBus> emulatorFor(const std::string& inputs, std::string* error) {
    std::string why;
    auto config = digitiser::parseEmulatorConfig(inputs, &why);
    if (!config) {
        *error = "emulator: QVAPORT_EMULATOR: " + why;
        return nullptr;
    }
    PoweredEmulator& p = powered();
    std::lock_guard lock(p.mutex);
    if (!p.bus || !(p.config == *config)) {
        // Stored before the original is moved into the bus: the clock's access cost and the
        // comparison at later opens both read this copy.
        p.config = *config;
        p.bus = std::make_shared<EmulatorBus>(
            std::move(*config), std::make_unique<digitiser::SteadyClock>(p.config.accessCostNs));
    }
    return p.bus;
}

} // namespace

std::unique_ptr<PortDevice> openConfiguredDevice(std::string* error) {
    const char* device = std::getenv("QVAPORT_DEVICE");
    const std::string path = device ? device : "";
    if (path.empty() || path == "emulator") {
        const char* inputs = std::getenv("QVAPORT_EMULATOR");
        std::shared_ptr<EmulatorBus> emulator = emulatorFor(inputs ? inputs : "", error);
        if (!emulator) {
            return nullptr;
        }
        return std::make_unique<PortAccessDriver>(
            std::make_unique<SharedEmulatorBus>(std::move(emulator)));
    }
    std::unique_ptr<PpdevBus> bus = PpdevBus::open(path, error);
    if (!bus) {
        return nullptr;
    }
    return std::make_unique<PortAccessDriver>(std::move(bus));
}

std::shared_ptr<EmulatorBus> poweredEmulator() {
    PoweredEmulator& p = powered();
    std::lock_guard lock(p.mutex);
    return p.bus;
}

void powerOffEmulator() {
    PoweredEmulator& p = powered();
    std::lock_guard lock(p.mutex);
    // The stored config stays, but an empty bus is enough to make the next open build a new one.
    p.bus.reset();
}

} // namespace qvaport::port
