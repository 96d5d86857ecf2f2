#pragma once
// The readout panel around a graticule: log file name and sweep rate above it, the time and
// date of the sweep centred on its top edge, and the 11-row table of settings and
// measurements of both channels below it. Both views draw the same panel.

#include "framework/surface.h"

namespace core {
class CQuivexDoc;
class LogSink;
struct ProgramState;
} // namespace core

namespace display {

// Draws the panel of `document` around `graticule`. The live document shows the live
// measurements, any other document its logged ones. `log` gives the log line; null counts as
// logging off. Each value of the table is drawn in a field of its own, up to the next column.
// Leaves the fixed-pitch font and the panel's background selected; alignment and text colour
// are restored.
void DrawReadoutPanel(const core::CQuivexDoc& document, const core::ProgramState& state,
                      const core::LogSink* log, framework::Surface& surface,
                      const framework::Rect& graticule);

} // namespace display
