#include "capture/headless_host.h"

#include "config/configuration_check.h"
#include "core/instrument_start.h"

namespace capture {

HeadlessHost::HeadlessHost(const core::DriverApi& driver, OutputFormat format,
                           const std::string& folder)
    : driver_(driver), sink_(state_, format, folder), operations_(state_, driver_, nullptr),
      cycle_(state_, driver_, &sink_) {
    // The first document becomes the live one; without a window it is also the active one, so
    // the setting operations pass their live guard.
    live_.OnNewDocument();
    state_.activeDocument = &live_;
}

HeadlessHost::~HeadlessHost() {
    Stop();
}

void HeadlessHost::Start(int32_t portIndex) {
    // The setting operations have no bars, so the device's labels refill nothing.
    core::StartInstrument(state_, driver_, operations_, portIndex);
    started_ = true;
}

std::optional<std::string> HeadlessHost::ApplyConfiguration(const std::string& text) {
    return config::ReadConfiguration(text, live_, operations_, state_);
}

void HeadlessHost::Stop() {
    if (started_) {
        driver_.endqva();
        started_ = false;
    }
}

} // namespace capture
