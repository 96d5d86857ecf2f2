#include "export/sweep_volts.h"

#include "core/quivex_doc.h"
#include "core/units.h"

#include <algorithm>
#include <cstddef>

namespace sweep_export {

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
        // The volts of the clipboard text, without its write-back of a zero gain.
        const core::CountVolts toVolts = core::CountVoltsOf(doc.channels[c]);
        std::vector<float>& volts = out.volts[c];
        volts.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            volts[i] = toVolts(doc.sampleBuffers[c][i]);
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
