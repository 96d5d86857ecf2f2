#include "display/readout/sweep_text.h"

#include "core/quivex_doc.h"
#include "display/readout/fixed_text.h"
#include "framework/qt/services.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace display {

namespace {

// Full-scale millivolts to volts per count: 128 counts are the full-scale value, whatever
// the device type.
constexpr float kFullScaleToVoltsPerCount = 1.0f / 500.0f / 256.0f;

struct ChannelScale {
    float scale = 0;
    float offset = 0;
    float probe = 0;
};

ChannelScale ScaleOf(core::ChannelSettings& channel) {
    if (channel.gain == 0.0f) {
        channel.gain = 1.0f;
    }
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
    const float scale = fullScale * kFullScaleToVoltsPerCount * channel.gain;
    return {scale, channel.offsetVolts + channel.offsetCorrection, probe};
}

} // namespace

std::string BuildSweepText(core::CQuivexDoc& document) {
    const std::array<ChannelScale, 2> channels{ScaleOf(document.channels[0]),
                                               ScaleOf(document.channels[1])};

    std::size_t lines = 0;
    if (document.sweep.recordLength > 0) {
        lines = std::min({static_cast<std::size_t>(document.sweep.recordLength),
                          document.sampleBuffers[0].size(), document.sampleBuffers[1].size()});
    }

    double t = document.sweep.delaySeconds;
    const double dt = static_cast<double>(document.sweep.sampleIntervalNs) / 1e9;

    // Written straight into the text: every line has at least 36 characters, and the room
    // for one line of the widest numbers is kept free at the end, growing when wider numbers
    // use it up.
    constexpr std::size_t kLineRoom = 3 * kMaxFixedChars + 8;
    std::string text(lines * 36 + kLineRoom, '\0');
    std::size_t used = 0;
    for (std::size_t i = 0; i < lines; ++i) {
        if (text.size() - used < kLineRoom) {
            text.resize(std::max(2 * text.size(), used + kLineRoom));
        }
        char* const start = text.data() + used;
        char* p = AppendFixed(start, t, 10, 6);
        t += dt;
        for (std::size_t c = 0; c < 2; ++c) {
            const ChannelScale& ch = channels[c];
            float v = static_cast<float>(document.sampleBuffers[c][i]) * ch.scale + ch.offset;
            v = ch.probe * v;
            p = AppendText(p, ", ");
            p = AppendFixed(p, v, 10, 6);
        }
        p = AppendText(p, "\r\n");
        used += static_cast<std::size_t>(p - start);
    }
    text.resize(used);
    return text;
}

void CopySweepText(core::CQuivexDoc& document, framework::ClipboardText& clipboard,
                   framework::MessageBox& messages) {
    const std::string text = BuildSweepText(document);
    if (!clipboard.SetText(text)) {
        messages.ShowMessage("Cannot open the Clipboard");
    }
}

} // namespace display
