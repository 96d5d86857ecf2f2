#include "capture/headless_host.h"

#include "config/configuration_check.h"
#include "core/device_parameters.h"

#include <algorithm>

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
    state_.portIndex = portIndex;
    state_.deviceInfo = driver_.qvaconfig(state_.portIndex);
    const int devType = state_.deviceInfo != nullptr ? state_.deviceInfo->dev_type : -1;
    // There are no bars whose labels the device's tables would refill.
    core::SetDeviceParameters(state_, devType);
    driver_.startqva(state_.portIndex);
    started_ = true;
    if (state_.deviceInfo == nullptr) {
        return;
    }
    operations_.ApplySweepSettings(live_.sweep);
    const int channels = std::min(state_.deviceInfo->chan_info & 0x1F, 2);
    for (int i = 0; i < channels; ++i) {
        core::ChannelSettings& channel = live_.channels[static_cast<std::size_t>(i)];
        channel.channel = static_cast<int16_t>(i);
        operations_.ApplyChannelSettings(channel);
    }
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
