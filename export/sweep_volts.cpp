#include "export/sweep_volts.h"

#include "core/quivex_doc.h"

#include <algorithm>
#include <cstddef>

namespace sweep_export {

namespace {

// Full-scale millivolts to volts per count: 128 counts are the full-scale value, whatever the
// device type, as on the clipboard.
constexpr float kFullScaleToVoltsPerCount = 1.0f / 500.0f / 256.0f;

struct ChannelScale {
    float scale = 0;
    float offset = 0;
    float probe = 0;
};

ChannelScale ScaleOf(const core::ChannelSettings& channel) {
    const float gain = channel.gain == 0.0f ? 1.0f : channel.gain;
    float fullScale = 0;
    if (channel.vdivIndex >= 0 && channel.vdivIndex < core::kFullScaleSteps) {
        fullScale =
            static_cast<float>(channel.fullScaleMv[static_cast<std::size_t>(channel.vdivIndex)]);
    }
    float probe = 0;
    if (channel.probeIndex >= 0 && channel.probeIndex < core::kProbeCount) {
        probe =
            static_cast<float>(channel.probeFactors[static_cast<std::size_t>(channel.probeIndex)]);
    }
    return {fullScale * kFullScaleToVoltsPerCount * gain,
            channel.offsetVolts + channel.offsetCorrection, probe};
}

} // namespace

SweepVolts ConvertSweep(const core::CQuivexDoc& doc) {
    std::size_t count = 0;
    if (doc.sweep.recordLength > 0) {
        count = std::min({static_cast<std::size_t>(doc.sweep.recordLength),
                          doc.sampleBuffers[0].size(), doc.sampleBuffers[1].size()});
    }
    SweepVolts out;
    out.sampleIntervalNs = doc.sweep.sampleIntervalNs;
    // Whole nanoseconds first and one division: 3 x 40 us is 0.00012 s, not the
    // 0.00012000000000000002 that 3 x 4e-05 gives.
    const double delay = doc.sweep.delaySeconds;
    const int64_t intervalNs = doc.sweep.sampleIntervalNs;
    out.seconds.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        out.seconds[i] = delay + static_cast<double>(static_cast<int64_t>(i) * intervalNs) / 1e9;
    }
    for (std::size_t c = 0; c < 2; ++c) {
        const ChannelScale ch = ScaleOf(doc.channels[c]);
        std::vector<float>& volts = out.volts[c];
        volts.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            const float v = static_cast<float>(doc.sampleBuffers[c][i]) * ch.scale + ch.offset;
            volts[i] = ch.probe * v;
        }
    }
    return out;
}

std::optional<uint32_t> WholeSampleRate(int32_t sampleIntervalNs) {
    constexpr int32_t kNsPerSecond = 1'000'000'000;
    if (sampleIntervalNs <= 0 || kNsPerSecond % sampleIntervalNs != 0) {
        return std::nullopt;
    }
    return static_cast<uint32_t>(kNsPerSecond / sampleIntervalNs);
}

} // namespace sweep_export
