#include "logging/log_file_reader.h"

#include "core/program_state.h"
#include "core/settings.h"
#include "core/units.h"

#include <limits>

namespace logging {

// A double beyond float's range becomes an infinity, never undefined behaviour.
static_assert(std::numeric_limits<float>::is_iec559 && std::numeric_limits<double>::is_iec559);

namespace {

constexpr int kHighestMode = 3; // 0 OFF, 1 ON, 2 Invert, 3 ADD
constexpr int kPositionLimit = 100;

// The channel tables a live document gets from the device at start-up: the device's number of
// V/div steps and, for the device families with tables of their own, its full-scale values.
void TakeDeviceTables(core::ChannelSettings& channel, const core::ProgramState& state) {
    const DeviceInfo* info = state.deviceInfo;
    if (info == nullptr) {
        return;
    }
    channel.rangeCount =
        static_cast<int16_t>(std::clamp<int>(info->range_count, 0, core::kFullScaleSteps));
    if (state.deviceFamily != 0 && info->full_scale_mv != nullptr) {
        std::copy_n(info->full_scale_mv, channel.rangeCount, channel.fullScaleMv.begin());
    }
}

// The rate index inside the device's table and the sample interval it gives. Without a
// device table the index is kept inside the twenty rates and the interval stays.
void TakeRate(core::SweepSettings& sweep, int16_t rateIndex, const core::ProgramState& state) {
    const DeviceInfo* info = state.deviceInfo;
    const bool table = info != nullptr && info->sample_period_ns != nullptr && info->rate_count > 0;
    const int rates = table ? info->rate_count : core::kRateSteps;
    sweep.rateIndex = static_cast<int16_t>(std::clamp<int>(rateIndex, 0, rates - 1));
    if (table) {
        const int64_t interval =
            int64_t{info->sample_period_ns[sweep.rateIndex]} * state.rateMultiplier;
        sweep.sampleIntervalNs = static_cast<int32_t>(std::clamp<int64_t>(
            interval, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    }
}

void TakeReadings(core::Measurements& m, const std::array<float, kLogReadings>& r) {
    m.vpp = r[0];
    m.vrms = r[1];
    m.vpk = r[2];
    m.vmin = r[3];
    m.vdc = r[4];
    m.vdb = r[5];
    m.period = r[6];
    m.frequency = r[7];
}

void TakeChannel(core::ChannelSettings& channel, const LogHeader::Channel& logged) {
    const int steps = std::clamp<int>(channel.rangeCount, 0, core::kFullScaleSteps);
    channel.vdivIndex =
        static_cast<int16_t>(std::clamp<int>(logged.vdivIndex, 0, std::max(steps - 1, 0)));
    if (logged.mode >= 0 && logged.mode <= kHighestMode) {
        channel.mode = logged.mode; // an unknown mode leaves the document's (ON)
    }
    // Settings that are not numbers (a NaN or infinity in the file) would reach every
    // conversion of the views: they count as 0 (a gain of 0 counts as 1).
    channel.gain = std::isfinite(logged.gain) ? logged.gain : 0.0f;
    channel.offsetVolts = std::isfinite(logged.offsetVolts) ? logged.offsetVolts : 0.0f;
    channel.position =
        static_cast<int16_t>(std::clamp<int>(logged.position, -kPositionLimit, kPositionLimit));
    channel.probeFactor = logged.probeFactor;
    // The views and the clipboard scale by the probe table's entry: point it at the logged
    // factor when the table has it.
    const auto found =
        std::find(channel.probeFactors.begin(), channel.probeFactors.end(), logged.probeFactor);
    channel.probeIndex = found != channel.probeFactors.end()
                             ? static_cast<int16_t>(found - channel.probeFactors.begin())
                             : int16_t{0};
}

SampleConversion ConversionOf(const core::ChannelSettings& channel, int32_t fullScaleCounts) {
    SampleConversion conversion;
    const float scale =
        static_cast<float>(channel.fullScaleMv[static_cast<std::size_t>(channel.vdivIndex)]) /
        (static_cast<float>(fullScaleCounts) * 500.0f);
    // A full-scale value of 0 or a count of 0 gives no scale: the samples stay 0.
    conversion.scale = std::isfinite(scale) ? scale : 0.0f;
    conversion.probe = channel.probeFactor != 0 ? static_cast<float>(channel.probeFactor) : 1.0f;
    conversion.offset = channel.offsetVolts;
    return conversion;
}

} // namespace

std::string TextAt(std::string_view line, std::size_t column, std::size_t length) {
    if (column >= line.size()) {
        return {};
    }
    const std::string_view text = line.substr(column, length);
    return std::string(text.substr(0, text.find('\0')));
}

LogDocumentBuilder::LogDocumentBuilder(core::CQuivexDoc& document, LogHeader header)
    : channels_(document.channels), sweep_(document.sweep),
      measurements_(document.loggedMeasurements), timeText_(std::move(header.timeText)),
      dateText_(std::move(header.dateText)) {
    const core::ProgramState& state = document.state();
    constexpr auto kCapacity = static_cast<int32_t>(core::CQuivexDoc::kSampleCapacity);
    sampleCount_ = std::clamp<int32_t>(header.sampleCount, 0, kCapacity);
    channelCount_ = std::clamp(header.channelCount, 0, kLogChannels);
    sweep_.recordLength = sampleCount_;
    TakeRate(sweep_, header.rateIndex, state);
    // The times of the samples start at the delay; one outside the settings' range (or no
    // number) counts as none.
    const float delay = header.delaySeconds;
    sweep_.delaySeconds = delay >= 0.0f && delay < core::kDelayLimitSeconds ? delay : 0.0f;
    sweep_.delayTicks = core::DelayTicksOf(sweep_.delaySeconds);
    for (int c = 0; c < kLogChannels; ++c) {
        const auto ch = static_cast<std::size_t>(c);
        channels_[ch].channel = static_cast<int16_t>(c); // numbered as the live document's
        TakeDeviceTables(channels_[ch], state);
        if (c < channelCount_) {
            TakeChannel(channels_[ch], header.channels[ch]);
            TakeReadings(measurements_[ch], header.channels[ch].readings);
            conversions_[ch] = ConversionOf(channels_[ch], state.fullScaleCounts);
        }
    }
}

void LogDocumentBuilder::AllocateSamples() {
    for (std::vector<int16_t>& samples : samples_) {
        samples.assign(core::CQuivexDoc::kSampleCapacity, 0);
    }
}

void LogDocumentBuilder::CommitTo(core::CQuivexDoc& document) noexcept {
    document.channels = channels_;
    document.sweep = sweep_;
    document.loggedMeasurements = measurements_;
    document.timeText.swap(timeText_);
    document.dateText.swap(dateText_);
    for (int c = 0; c < kLogChannels; ++c) {
        const auto ch = static_cast<std::size_t>(c);
        document.sampleBuffers[ch].swap(samples_[ch]);
    }
    // Both arrays always hold the record: a channel the file does not have reads as zero.
    const int32_t read = channelCount_ > 0 ? sampleCount_ : 0;
    document.samplesRead = {read, read};
    document.samplesDrawn = {0, 0};
}

} // namespace logging
