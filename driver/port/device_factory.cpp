#include "device_factory.h"

#include "emulator_bus.h"
#include "port_access_driver.h"
#include "ppdev_bus.h"

#include <cstdlib>

namespace qvaport::port {

std::unique_ptr<PortDevice> openConfiguredDevice(std::string* error) {
    const char* device = std::getenv("QVAPORT_DEVICE");
    const std::string path = device ? device : "";
    if (path.empty() || path == "emulator") {
        const char* inputs = std::getenv("QVAPORT_EMULATOR");
        std::string why;
        auto config = digitiser::parseEmulatorConfig(inputs ? inputs : "", &why);
        if (!config) {
            *error = "emulator: QVAPORT_EMULATOR: " + why;
            return nullptr;
        }
        return std::make_unique<PortAccessDriver>(std::make_unique<EmulatorBus>(
            std::move(*config), std::make_unique<digitiser::SteadyClock>()));
    }
    std::unique_ptr<PpdevBus> bus = PpdevBus::open(path, error);
    if (!bus) {
        return nullptr;
    }
    return std::make_unique<PortAccessDriver>(std::move(bus));
}

} // namespace qvaport::port
