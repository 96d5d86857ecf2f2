#pragma once
// The numbers behind the cursors: the time window the graticule shows, the time of a column
// and the voltage of a row. Times are in double precision: at a delay of several seconds a
// single-precision time cannot tell columns of a few nanoseconds apart. Table lookups with an
// index outside the table give 0, so a bad setting from a file shows 0 V rather than reading
// past the table.

#include "core/settings.h"

namespace display {

struct TimeWindow {
    double start = 0; // seconds at the left edge
    double end = 0;   // seconds at the right edge
};

// The times at both edges of a graticule that starts at sample `startSample` and shows
// `traceWidth` ÷ `expansion` samples: the times of its columns 0 and 500, computed as the
// cursor times are, so that a cursor at column 0 lies inside the window.
TimeWindow VisibleTimeWindow(const core::SweepSettings& sweep, int startSample, int traceWidth,
                             int expansion);

// The time of graticule column `px` at `expansion` from `startSample`.
double CursorTime(const core::SweepSettings& sweep, int px, int expansion, int startSample);

// The voltage of graticule row `py` on `channel`, as its trace is drawn: rows above the zero
// level, times the probe factor, times the full-scale millivolts of 120 rows; negated when the
// channel is drawn inverted.
float CursorVoltage(const core::ChannelSettings& channel, int py);

int ProbeFactorOf(const core::ChannelSettings& channel);
unsigned FullScaleMvOf(const core::ChannelSettings& channel);

} // namespace display
