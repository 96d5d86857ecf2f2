#include "display/readout/sweep_text.h"

#include "core/quivex_doc.h"
#include "core/units.h"
#include "framework/fixed_text.h"
#include "framework/services.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace display {

namespace {

// The clipboard shows a gain of 0 as 1 and keeps it so in the document.
core::CountVolts ScaleOf(core::ChannelSettings& channel) {
    if (channel.gain == 0.0f) {
        channel.gain = 1.0f;
    }
    return core::CountVoltsOf(channel);
}

} // namespace

std::string BuildSweepText(core::CQuivexDoc& document) {
    const std::array<core::CountVolts, 2> channels{ScaleOf(document.channels[0]),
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
    constexpr std::size_t kLineRoom = 3 * framework::kMaxFixedChars + 8;
    std::string text(lines * 36 + kLineRoom, '\0');
    std::size_t used = 0;
    for (std::size_t i = 0; i < lines; ++i) {
        if (text.size() - used < kLineRoom) {
            text.resize(std::max(2 * text.size(), used + kLineRoom));
        }
        char* const start = text.data() + used;
        char* p = framework::AppendFixed(start, t, 10, 6);
        t += dt;
        for (std::size_t c = 0; c < 2; ++c) {
            const float v = channels[c](document.sampleBuffers[c][i]);
            p = framework::AppendText(p, ", ");
            p = framework::AppendFixed(p, v, 10, 6);
        }
        p = framework::AppendText(p, "\r\n");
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
