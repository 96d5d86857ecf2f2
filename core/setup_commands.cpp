/*
 * Runs the setup dialogs on a copy of the active document's settings and applies the differences
 * after OK. Both commands take the same path: fill the values, show the dialog, test whether the
 * active document is live, then compare field by field. Changes that concern the device go through
 * SettingOperations, while others are written straight to the record. A field left as it was
 * triggers no setter, which avoids needless restarts of the capture.
 */
#include "core/setup_commands.h"

#include "core/quivex_doc.h"
#include "core/run_state.h"

namespace core {

SetupCommands::SetupCommands(ProgramState& state, SettingOperations& operations,
                             SetupDialogRunner& dialogs)
    : state_(state), operations_(operations), dialogs_(dialogs) {}

void SetupCommands::OnSetupChannel(int channel) {
    CQuivexDoc* document = state_.activeDocument;
    if (document == nullptr || channel < 0 || channel > 1) {
        return;
    }
    ChannelSettings& record = document->channels[channel];
    ChannelSetupValues values;
    values.m_channel = channel + 1;
    values.m_position = record.position;
    values.m_offset = record.offsetVolts;
    values.m_vdivIndex = record.vdivIndex;
    values.m_coupling = record.coupling;
    values.m_mode = record.mode;
    values.m_probeIndex = record.probeIndex;
    if (!dialogs_.RunChannelSetup(values)) {
        return;
    }
    // A new position or probe changes what the trace and the cursors show, with no other
    // erase to follow: the views draw both again.
    const bool redraw =
        values.m_position != record.position || values.m_probeIndex != record.probeIndex;
    if (state_.activeDocument != state_.liveDocument) {
        if (values.m_position != record.position) {
            operations_.SetPosition(record, static_cast<int16_t>(values.m_position));
            document->UpdateAllViews(kHintErase);
        }
        return;
    }
    if (values.m_position != record.position) {
        record.position = static_cast<int16_t>(values.m_position);
    }
    if (values.m_offset != record.offsetVolts) {
        record.offsetVolts = values.m_offset;
    }
    if (values.m_coupling != record.coupling) {
        operations_.SetCoupling(record, static_cast<int16_t>(values.m_coupling));
    }
    if (values.m_mode != record.mode) {
        // SetMode updates channelMask, from which the refill derives the rate multiplier, so the
        // refill has to come second.
        operations_.SetMode(record, static_cast<int16_t>(values.m_mode));
        state_.eraseRequested = 1;
        operations_.RefillRateCombo(); // the two-channel multiplier may have changed
    }
    if (values.m_vdivIndex != record.vdivIndex) {
        operations_.SetVdiv(record, static_cast<int16_t>(values.m_vdivIndex));
    }
    if (values.m_probeIndex != record.probeIndex) {
        record.probeIndex = static_cast<int16_t>(values.m_probeIndex);
    }
    // The flag was worked out before the record was overwritten; comparing here would find the
    // values equal. Redrawing last lets the views see the new settings together.
    if (redraw) {
        document->UpdateAllViews(kHintErase);
    }
}

void SetupCommands::OnSetupSweep() {
    CQuivexDoc* document = state_.activeDocument;
    if (document == nullptr) {
        return;
    }
    SweepSettings& sweep = document->sweep;
    SweepSetupValues shown;
    shown.m_rateIndex = sweep.rateIndex;
    shown.m_recordLength = sweep.recordLength;
    shown.m_erase = state_.eraseEachSweep;
    shown.m_triggerMode = sweep.triggerMode;
    shown.m_triggerSource = sweep.triggerSource;
    shown.m_triggerLevel = sweep.triggerLevel;
    shown.m_holdTime = sweep.holdTime;
    shown.m_location = sweep.location;
    // Rebuilt from the ticks, so the dialog shows the delay as it was rounded for the device: 4000
    // ticks appear as 1 s.
    shown.m_delay = static_cast<float>(sweep.delayTicks) * 0.00025f;
    // The untouched copy is the yardstick for what the user edited. The delay shown can differ
    // slightly from delaySeconds, so comparing with the record could report a change nobody made.
    SweepSetupValues values = shown;
    if (!dialogs_.RunSweepSetup(values)) {
        return;
    }
    if (state_.activeDocument != state_.liveDocument) {
        if (values.m_location != shown.m_location) {
            operations_.SetLocation(sweep, values.m_location);
        }
        return;
    }
    if (values.m_erase != shown.m_erase) {
        // This flag belongs to the program state, so it is not tied to this document.
        state_.eraseEachSweep = values.m_erase;
    }
    if (values.m_delay != shown.m_delay) {
        operations_.SetDelay(sweep, values.m_delay);
    }
    if (values.m_rateIndex != shown.m_rateIndex) {
        operations_.SetRate(sweep, values.m_rateIndex);
    }
    if (values.m_holdTime != shown.m_holdTime) {
        // Stored without a setter, so no driver call is made and no restart flag is raised.
        sweep.holdTime = values.m_holdTime;
    }
    if (values.m_triggerMode != shown.m_triggerMode) {
        operations_.SetTriggerMode(sweep, values.m_triggerMode);
    }
    if (values.m_triggerSource != shown.m_triggerSource) {
        operations_.SetTriggerSource(sweep, values.m_triggerSource);
    }
    if (values.m_triggerLevel != shown.m_triggerLevel) {
        operations_.SetTriggerLevel(sweep, static_cast<int16_t>(values.m_triggerLevel));
    }
    if (values.m_location != shown.m_location) {
        operations_.SetLocation(sweep, values.m_location);
    }
    // Last, so that a shorter record limits the new location.
    if (values.m_recordLength != shown.m_recordLength) {
        operations_.SetRecordLength(sweep, values.m_recordLength);
    }
}

} // namespace core
