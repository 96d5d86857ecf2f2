/*
 * Applies channel and sweep settings: a typical setter checks the live guard, stores the value in
 * the caller's record, sends it through the driver table, selects the matching combo row and
 * raises the two change flags in ProgramState. SetMode, SetPosition and SetLocation store their
 * value even when the guard would fail. FillRateLabels does more than display, as it refreshes the
 * rateMultiplier that SetRate multiplies into the sample interval. The two Apply methods push a
 * whole record at start-up through the setters, so the live document must be the active one when
 * they run.
 */
#include "core/setting_operations.h"

#include "core/control_ids.h"
#include "core/quivex_doc.h"
#include "core/units.h"
#include "framework/control_bars.h"
#include "framework/fixed_text.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>

namespace core {

// Keeps references to the state and the driver table, so both must outlive this object.
SettingOperations::SettingOperations(ProgramState& state, const DriverApi& driver,
                                     framework::ControlBars* bars,
                                     std::function<void()> resetSpectrumAveraging)
    : state_(state), driver_(driver), bars_(bars),
      resetSpectrumAveraging_(std::move(resetSpectrumAveraging)) {}

bool SettingOperations::LiveGuard() const {
    // With no document at all there is nothing to apply a setting to.
    return state_.activeDocument != nullptr && state_.activeDocument == state_.liveDocument;
}

void SettingOperations::MarkChanged() {
    state_.restartPending = 1;
    state_.settingsChanged = 1;
}

void SettingOperations::SelectInCombo(int controlId, int index) {
    if (bars_ == nullptr) {
        return;
    }
    if (framework::ComboBox* combo = bars_->Combo(controlId)) {
        combo->SetSelection(index);
    }
}

int32_t SettingOperations::SamplePeriodNs(int rateIndex) const {
    const DeviceInfo* info = state_.deviceInfo;
    if (info == nullptr || info->sample_period_ns == nullptr || rateIndex < 0 ||
        rateIndex >= info->rate_count) {
        return 0;
    }
    return info->sample_period_ns[rateIndex];
}

int32_t SettingOperations::MaxRecordLength() const {
    constexpr auto capacity = static_cast<int32_t>(CQuivexDoc::kSampleCapacity);
    const DeviceInfo* info = state_.deviceInfo;
    // A device that reports more than the sample arrays hold is limited to the arrays.
    return info != nullptr ? std::min(info->max_samples, capacity) : capacity;
}

// ---- channel settings ----

void SettingOperations::SetCoupling(ChannelSettings& channel, int16_t coupling) {
    if (!LiveGuard()) {
        return;
    }
    channel.coupling = coupling;
    driver_.set_acdc(channel.channel, coupling);
    SelectInCombo(ids::CouplingCombo(channel.channel), coupling);
    MarkChanged();
}

void SettingOperations::SetVdiv(ChannelSettings& channel, int16_t vdivIndex) {
    if (!LiveGuard()) {
        return;
    }
    // An index outside the channel's full-scale table would be read past by every conversion.
    if (vdivIndex < 0 || vdivIndex >= std::min<int>(channel.rangeCount, kFullScaleSteps)) {
        return;
    }
    channel.vdivIndex = vdivIndex;
    driver_.set_vport(channel.channel, vdivIndex);
    SelectInCombo(ids::VdivCombo(channel.channel), vdivIndex);
    MarkChanged();
    // The guard has passed, so liveDocument equals the non-null activeDocument and needs no check
    // of its own.
    state_.liveDocument->UpdateAllViews(kHintErase);
}

void SettingOperations::SetMode(ChannelSettings& channel, int16_t mode) {
    // Mode and mask are stored ahead of the guard, so they change even when the driver is not
    // told. Channel 0 owns bit value 1 and channel 1 owns 2: switching channel 1 on beside channel
    // 0 turns the mask from 1 into 3, which FillRateLabels reads as both channels on.
    channel.mode = mode;
    const int32_t bit = channel.channel == 0 ? 1 : 2;
    if (mode != 0) {
        state_.channelMask |= bit;
    } else {
        state_.channelMask &= ~bit;
    }
    if (LiveGuard()) {
        driver_.set_chans(state_.channelMask);
        MarkChanged();
    }
}

// Nothing goes to the driver and no view is told, so the caller has to redraw, as SetupCommands
// does with UpdateAllViews.
void SettingOperations::SetPosition(ChannelSettings& channel, int16_t position) {
    channel.position = position;
}

// ---- sweep settings ----

void SettingOperations::SetRecordLength(SweepSettings& sweep, int32_t samples) {
    if (!LiveGuard()) {
        return;
    }
    samples = std::max(samples, int32_t{500});
    // The ceiling comes after the floor of 500 and so wins over it: with a device maximum of 400,
    // a request for 300 becomes 500 and then 400.
    samples = std::min(samples, MaxRecordLength());
    sweep.recordLength = samples;
    driver_.set_count(static_cast<uint32_t>(samples) & 0xFFFFu);
    MarkChanged();
    // A shorter record has fewer divisions, so a location beyond its last full screen is pulled
    // back and shown again.
    const int limit = samples / kSamplesPerDivision - kDivisionsOnScreen;
    if (sweep.location > limit) {
        sweep.location = static_cast<int16_t>(limit);
        ShowLocation();
    }
}

void SettingOperations::SetRate(SweepSettings& sweep, int16_t rateIndex) {
    if (!LiveGuard()) {
        return;
    }
    // An index outside the device's rate table is ignored rather than read past the table.
    if (state_.deviceInfo != nullptr &&
        (rateIndex < 0 || rateIndex >= state_.deviceInfo->rate_count)) {
        return;
    }
    // Without device info the index is stored unchecked, and SamplePeriodNs returns 0, which makes
    // the interval 0.
    sweep.rateIndex = rateIndex;
    // 64-bit product: 2 s per sample times a two-channel factor of 2 exceeds 32 bits.
    const int64_t interval = int64_t{SamplePeriodNs(rateIndex)} * state_.rateMultiplier;
    // The product is capped to fit the 32-bit field: 2000000000 ns times 2 is 4000000000 and is
    // stored as 2147483647.
    sweep.sampleIntervalNs =
        static_cast<int32_t>(std::min<int64_t>(interval, std::numeric_limits<int32_t>::max()));
    driver_.set_sweep(rateIndex);
    MarkChanged();
    if (bars_ != nullptr) {
        if (framework::ComboBox* combo = bars_->Combo(ids::kRateCombo)) {
            FillRateLabels(*combo);
            // FillRateLabels puts the previous row back, so the new rate has to be selected after
            // it.
            combo->SetSelection(sweep.rateIndex);
        }
    }
    ShowLocation();
    // Calling an empty std::function would throw, hence the test.
    if (resetSpectrumAveraging_) {
        resetSpectrumAveraging_();
    }
}

void SettingOperations::SetDelay(SweepSettings& sweep, float seconds) {
    if (!LiveGuard()) {
        return;
    }
    if (!(seconds >= 0.0f && seconds < kDelayLimitSeconds)) {
        return; // out of range (or not a number): the old delay stays
    }
    // Seconds and ticks are kept in step: 0.5 s is stored together with 2000 ticks.
    sweep.delaySeconds = seconds;
    sweep.delayTicks = DelayTicksOf(seconds);
    ShowLocation();
}

void SettingOperations::SetTriggerMode(SweepSettings& sweep, int16_t mode) {
    if (!LiveGuard()) {
        return;
    }
    sweep.triggerMode = mode;
    // set_trig takes mode, level and source together, so a trigger setter stores its own value
    // first and then resends the other two from the record.
    driver_.set_trig(sweep.triggerMode, sweep.triggerLevel, sweep.triggerSource);
    SelectInCombo(ids::kTriggerModeCombo, mode);
    MarkChanged();
}

void SettingOperations::SetTriggerSource(SweepSettings& sweep, int16_t source) {
    if (!LiveGuard()) {
        return;
    }
    sweep.triggerSource = source;
    driver_.set_trig(sweep.triggerMode, sweep.triggerLevel, sweep.triggerSource);
    SelectInCombo(ids::kTriggerSourceCombo, source);
    MarkChanged();
}

void SettingOperations::SetTriggerLevel(SweepSettings& sweep, int16_t percent) {
    if (!LiveGuard()) {
        return;
    }
    sweep.triggerLevel = percent;
    driver_.set_trig(sweep.triggerMode, sweep.triggerLevel, sweep.triggerSource);
    // Like every setting frame, the trigger frame stops the capture under way (the library
    // reports -1); without a restart a streamed sweep would wait for it forever.
    MarkChanged();
}

void SettingOperations::SetLocation(SweepSettings& sweep, int32_t division) {
    // There is no live guard, so log documents can be scrolled too. Both limits are applied in 32
    // bits before the narrowing cast; a request of -320 ends at 0.
    division = std::min(division, LocationLimit(sweep.recordLength));
    sweep.location = static_cast<int16_t>(std::max(division, 0));
    ShowLocation();
}

// ---- display ----

void SettingOperations::ShowLocation() {
    CQuivexDoc* active = state_.activeDocument;
    if (active == nullptr) {
        return;
    }
    // The edit field shows the location of the active document, whichever sweep record the calling
    // setter was given.
    if (bars_ != nullptr) {
        bars_->SetEditText(ids::kLocationEdit, std::to_string(active->sweep.location));
    }
    active->UpdateAllViews(kHintRedraw);
}

void SettingOperations::FillVdivLabels(framework::ComboBox& combo) const {
    combo.Clear();
    const DeviceInfo* info = state_.deviceInfo;
    if (info == nullptr || info->full_scale_mv == nullptr) {
        return;
    }
    // Row i describes full_scale_mv[i], so the row number can serve as vdivIndex. An entry of
    // 15000 reads as 15 V FS and one of 600 as 600 mV FS. Unlike FillRateLabels, this sets no
    // selection afterwards.
    for (int i = 0; i < info->range_count; ++i) {
        const unsigned mv = info->full_scale_mv[i];
        char text[32];
        if (mv >= 1000) {
            std::snprintf(text, sizeof text, "%5d V FS", static_cast<int>(mv / 1000));
        } else {
            std::snprintf(text, sizeof text, "%5d mV FS", static_cast<int>(mv));
        }
        combo.InsertItem(i, text);
    }
}

void SettingOperations::FillRateLabels(framework::ComboBox& combo) {
    // Saved before the list is cleared, and put back once the rows exist again.
    const int selection = combo.Selection();
    combo.Clear();
    // The labels depend on the multiplier, so it is brought up to date first. SetRate uses the
    // stored value at its next call.
    state_.rateMultiplier = state_.channelMask == 3 ? state_.twoChannelFactor : 1;
    const DeviceInfo* info = state_.deviceInfo;
    const int count = info != nullptr && info->sample_period_ns != nullptr ? info->rate_count : 0;
    for (int i = 0; i < count; ++i) {
        const int32_t periodNs = info->sample_period_ns[i];
        float t = 0.0f; // seconds per division, in single precision
        // A period of 20000 ns with multiplier 1 gives 0.00002 * 50 = 0.001 s and reads as 1.0 mS;
        // multiplier 2 makes it 2.0 mS. A period of 0 or less leaves t at 0, which reads as 0.0
        // uS.
        if (periodNs > 0) {
            t = static_cast<float>(periodNs) * static_cast<float>(state_.rateMultiplier) /
                1000000000.0f * 50.0f;
        }
        // "%5.1f" without printf: Qt switches LC_NUMERIC to the user's locale at start.
        char text[framework::kMaxFixedChars + 8];
        char* end = nullptr;
        // The limits lie just under 1, so that a value single precision rounds slightly low, such
        // as 0.999995 s, reads as 1.0 S and not as 1000.0 mS.
        if (t >= 0.99999f) {
            end = framework::AppendText(framework::AppendFixed(text, t, 5, 1), " S");
        } else if (t * 1000.0f >= 0.999999f) {
            end = framework::AppendText(framework::AppendFixed(text, t * 1000.0f, 5, 1), " mS");
        } else {
            end = framework::AppendText(framework::AppendFixed(text, t * 1000000.0f, 5, 1), " uS");
        }
        combo.InsertItem(i, std::string(text, end));
    }
    combo.SetSelection(selection);
}

void SettingOperations::RefillChannelBar() {
    if (bars_ == nullptr) {
        return;
    }
    for (const int id : {ids::kCh1VdivCombo, ids::kCh2VdivCombo}) {
        if (framework::ComboBox* combo = bars_->Combo(id)) {
            FillVdivLabels(*combo);
        }
    }
}

void SettingOperations::RefillRateCombo() {
    if (bars_ == nullptr) {
        return;
    }
    if (framework::ComboBox* combo = bars_->Combo(ids::kRateCombo)) {
        FillRateLabels(*combo);
    }
}

// ---- start-up ----

void SettingOperations::ApplySweepSettings(SweepSettings& sweep) {
    const DeviceInfo* info = state_.deviceInfo;
    if (info == nullptr) {
        return;
    }
    sweep.maxRecordLength = info->max_samples;
    if (state_.deviceFamily != 0) {
        // For a family other than 0 the stored rate gives way to the first entry of the device's
        // table.
        sweep.rateIndex = 0;
        sweep.sampleIntervalNs = SamplePeriodNs(0);
    }
    sweep.recordLength = std::min(sweep.recordLength, sweep.maxRecordLength);
    SetRecordLength(sweep, sweep.recordLength);
    SetRate(sweep, sweep.rateIndex);
    sweep.triggerModeLimit = info->trig_mode_limit;
    // Limited before the first set_trig call below, so the device is not sent a mode above its
    // limit.
    sweep.triggerMode = std::min(sweep.triggerMode, sweep.triggerModeLimit);
    SetTriggerMode(sweep, sweep.triggerMode);
    SetTriggerSource(sweep, sweep.triggerSource);
    SetTriggerLevel(sweep, sweep.triggerLevel);
    sweep.rateLimit = info->rate_count;
    // SetRate ignores an index past the table, so the index is lowered to the last entry and sent
    // again. With 10 rates, a stored index of 12 was skipped above and becomes 9 here.
    if (sweep.rateIndex >= sweep.rateLimit) {
        sweep.rateIndex = static_cast<int16_t>(sweep.rateLimit - 1);
    }
    SetRate(sweep, sweep.rateIndex);
}

void SettingOperations::ApplyChannelSettings(ChannelSettings& channel) {
    const DeviceInfo* info = state_.deviceInfo;
    if (info == nullptr) {
        return;
    }
    // SetVdiv checks its index against rangeCount, so the count has to be set first. The clamp
    // also keeps the copy below within fullScaleMv.
    channel.rangeCount =
        static_cast<int16_t>(std::clamp<int>(info->range_count, 0, kFullScaleSteps));
    // With 8 ranges a stored index of 12 becomes 7. With none it becomes 0, which SetVdiv then
    // rejects, so no range is sent.
    if (channel.vdivIndex >= channel.rangeCount) {
        channel.vdivIndex = static_cast<int16_t>(std::max(channel.rangeCount - 1, 0));
    }
    if (state_.deviceFamily != 0 && channel.rangeCount > 0) {
        channel.vdivIndex = static_cast<int16_t>(channel.rangeCount - 1); // most sensitive
        std::copy_n(info->full_scale_mv, channel.rangeCount, channel.fullScaleMv.begin());
    }
    SetVdiv(channel, channel.vdivIndex);
    // Passing the stored mode back in sets or clears this channel's bit in channelMask.
    SetMode(channel, channel.mode);
    SetCoupling(channel, channel.coupling);
}

} // namespace core
