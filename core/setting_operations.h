#pragma once
// The setting operations: every change of a channel or sweep setting goes through one of them.
// Each stores the value, sends it to the digitiser, brings the matching bar control into line
// and raises the flags that make the acquisition restart and the views redraw.
//
// The live guard: a guarded operation does nothing at all unless the active document is the
// live document, so log documents never reach the digitiser.

#include "core/driver_api.h"
#include "core/program_state.h"
#include "core/settings.h"

#include <functional>

namespace framework {
class ComboBox;
class ControlBars;
} // namespace framework

namespace core {

class SettingOperations {
public:
    // `bars` may be null (no window layer): then no control is touched.
    // `resetSpectrumAveraging` restarts the spectrum averaging; it may be empty.
    SettingOperations(ProgramState& state, const DriverApi& driver, framework::ControlBars* bars,
                      std::function<void()> resetSpectrumAveraging = {});

    // Channel settings.
    void SetCoupling(ChannelSettings& channel, int16_t coupling);
    void SetVdiv(ChannelSettings& channel, int16_t vdivIndex);
    void SetMode(ChannelSettings& channel, int16_t mode);
    void SetPosition(ChannelSettings& channel, int16_t position);

    // Sweep settings.
    void SetRecordLength(SweepSettings& sweep, int32_t samples);
    void SetRate(SweepSettings& sweep, int16_t rateIndex);
    void SetDelay(SweepSettings& sweep, float seconds);
    void SetTriggerMode(SweepSettings& sweep, int16_t mode);
    void SetTriggerSource(SweepSettings& sweep, int16_t source);
    void SetTriggerLevel(SweepSettings& sweep, int16_t percent);
    void SetLocation(SweepSettings& sweep, int32_t division);

    // Display.
    void ShowLocation();
    void FillVdivLabels(framework::ComboBox& combo) const;
    void FillRateLabels(framework::ComboBox& combo);
    void RefillChannelBar();
    void RefillRateCombo();

    // Start-up: bring the digitiser to the live document's settings.
    void ApplySweepSettings(SweepSettings& sweep);
    void ApplyChannelSettings(ChannelSettings& channel);

    // The largest record the live sample arrays and the device both allow.
    int32_t MaxRecordLength() const;

private:
    bool LiveGuard() const;
    void MarkChanged();
    void SelectInCombo(int controlId, int index);
    int32_t SamplePeriodNs(int rateIndex) const; // 0 outside the device's table

    ProgramState& state_;
    const DriverApi& driver_;
    framework::ControlBars* bars_;
    std::function<void()> resetSpectrumAveraging_;
};

} // namespace core
