#include "display/scope/cursor_values.h"

namespace display {

TimeWindow VisibleTimeWindow(const core::SweepSettings& sweep, int startSample, int traceWidth,
                             int expansion) {
    const double interval = sweep.sampleIntervalNs;
    const double start = static_cast<double>(sweep.delaySeconds) + interval * startSample / 1e9;
    const double span = expansion > 0 ? interval * traceWidth / expansion / 1e9 : 0.0;
    return {static_cast<float>(start), static_cast<float>(start + span)};
}

float CursorTime(const core::SweepSettings& sweep, int px, int expansion, int startSample) {
    const double column = expansion > 0 ? static_cast<double>(px) / expansion : 0.0;
    return static_cast<float>((column + startSample) * sweep.sampleIntervalNs / 1e9 +
                              static_cast<double>(sweep.delaySeconds));
}

int ProbeFactorOf(const core::ChannelSettings& channel) {
    const int i = channel.probeIndex;
    return i >= 0 && i < core::kProbeCount ? channel.probeFactors[static_cast<std::size_t>(i)] : 0;
}

unsigned FullScaleMvOf(const core::ChannelSettings& channel) {
    const int i = channel.vdivIndex;
    return i >= 0 && i < core::kFullScaleSteps ? channel.fullScaleMv[static_cast<std::size_t>(i)]
                                               : 0u;
}

float CursorVoltage(const core::ChannelSettings& channel, int py) {
    // In double: rows x probe x millivolts reaches beyond 32-bit integers.
    const double rows = 120.0 - channel.position - py;
    return static_cast<float>(rows * ProbeFactorOf(channel) * FullScaleMvOf(channel) / 120000.0);
}

} // namespace display
