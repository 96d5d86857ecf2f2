/*
 * Takes the digitiser from its description to a running state with the live document's settings
 * applied. The parameters and bar labels are set before the settings are sent, so the setting
 * operations work with the state of the connected device.
 */
#include "core/instrument_start.h"

#include "core/device_parameters.h"
#include "core/quivex_doc.h"

#include <algorithm>
#include <cstddef>

namespace core {

void StartInstrument(ProgramState& state, const DriverApi& driver, SettingOperations& operations,
                     int32_t portIndex) {
    state.portIndex = portIndex;
    state.deviceInfo = driver.qvaconfig(state.portIndex);
    // Without a description, -1 selects the fallback parameters, and the bars are still refilled.
    const int devType = state.deviceInfo != nullptr ? state.deviceInfo->dev_type : -1;
    if (SetDeviceParameters(state, devType)) {
        operations.RefillChannelBar();
        operations.RefillRateCombo();
    }
    driver.startqva(state.portIndex);
    ApplyLiveSettings(state, operations);
}

void ApplyLiveSettings(ProgramState& state, SettingOperations& operations) {
    CQuivexDoc* live = state.liveDocument;
    if (live == nullptr || state.deviceInfo == nullptr) {
        return;
    }
    state.activeDocument = live;
    operations.ApplySweepSettings(live->sweep);
    // The low five bits give the channel count: 4 is cut to 2, and 0 sends no channel settings.
    const int channels = std::min(state.deviceInfo->chan_info & 0x1F, 2);
    for (int i = 0; i < channels; ++i) {
        ChannelSettings& channel = live->channels[static_cast<std::size_t>(i)];
        channel.channel = static_cast<int16_t>(i);
        operations.ApplyChannelSettings(channel);
    }
}

} // namespace core
