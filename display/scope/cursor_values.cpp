/*
 * Converts graticule columns to seconds and rows to volts from the sweep and channel settings
 * alone, without drawing or changing anything.
 */
#include "display/scope/cursor_values.h"

#include "display/scope/scope_fields.h"

namespace display {

TimeWindow VisibleTimeWindow(const core::SweepSettings& sweep, int startSample, int traceWidth,
                             int expansion) {
    // Column 500 of the window at expansion E is sample traceWidth / E from the start.
    const double width = kGraticuleColumns;
    // A trace width of 500 at expansion 2 shows 250 samples; an expansion of 0 or less makes both
    // edges the start sample's time.
    const double samples = expansion > 0 ? static_cast<double>(traceWidth) / expansion : 0.0;
    const auto timeOf = [&](double column) {
        return (column / width * samples + startSample) * sweep.sampleIntervalNs / 1e9 +
               static_cast<double>(sweep.delaySeconds);
    };
    return {timeOf(0.0), timeOf(width)};
}

// Column 100 at expansion 4 from sample 10 is sample 35, which at 20 ns per sample lies 700 ns
// after the delay.
double CursorTime(const core::SweepSettings& sweep, int px, int expansion, int startSample) {
    const double column = expansion > 0 ? static_cast<double>(px) / expansion : 0.0;
    return (column + startSample) * sweep.sampleIntervalNs / 1e9 +
           static_cast<double>(sweep.delaySeconds);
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
    // Dividing by 120 rows and 1000 mV per volt: 60 rows above zero, probe factor 1 and 2000 mV
    // full scale give 1 V.
    const double volts = rows * ProbeFactorOf(channel) * FullScaleMvOf(channel) / 120000.0;
    return static_cast<float>(channel.mode - 1 == kTraceInvert ? -volts : volts);
}

} // namespace display
