#pragma once
// The spectrum view's plot on any surface: the frame, the dotted grid (linear, or four
// logarithmic decades), the trace polylines and the cursor lines. What is on screen is erased
// by drawing it again in the background colour, so the window is never cleared during
// acquisition. Each trace keeps the points it was drawn with, so that it is erased exactly
// even after the scale, the axis or the transform size changed.

#include "spectrum/compute/spectrum_computation.h"
#include "spectrum/view/spectrum_fields.h"

#include <array>
#include <cstddef>
#include <vector>

namespace spectrum {

class SpectrumDrawing {
public:
    SpectrumDrawing(SpectrumFields& fields, SpectrumComputation& computation,
                    const int16_t& selectedChannel);

    void DrawFrame(framework::Surface& surface);
    void DrawGrid(framework::Surface& surface);
    // Trace t (0 channel 1, 1 channel 2, 2 phase) from the computation's rows in its colour,
    // when the computation has rows to draw (`drawLimit`).
    void DrawSpectrumTrace(framework::Surface& surface, int t);
    void DrawVisibleTraces(framework::Surface& surface);
    void EraseSpectrumCursors(framework::Surface& surface);
    void DrawSpectrumCursors(framework::Surface& surface);
    // Erases the traces on screen (the one of the channel just switched away from too), the
    // cursor lines, then draws the frame, grid and cursors again.
    void RedrawSpectrumArea(framework::Surface& surface);

    // The window was cleared: no trace and no cursor line is on screen any more.
    void ForgetScreen();
    // While false, drawing leaves the record of what is on screen alone (a printed page).
    void SetDrawingOnScreen(bool onScreen) { onScreen_ = onScreen; }
    // Points of trace t now on screen (0 when none).
    std::size_t PointsOnScreen(int t) const;

private:
    std::size_t BuildTracePoints(int t, framework::Point* out) const;
    void DrawFrameLines(framework::Surface& surface);
    void EraseTraces(framework::Surface& surface);

    SpectrumFields& fields_;
    SpectrumComputation& computation_;
    const int16_t& selectedChannel_;
    bool onScreen_ = true;
    std::array<std::vector<framework::Point>, SpectrumComputation::kTraceCount> drawn_;
    std::array<std::size_t, SpectrumComputation::kTraceCount> drawnCount_{};
    std::vector<framework::Point> scratch_; // the points of a trace drawn off screen
};

} // namespace spectrum
