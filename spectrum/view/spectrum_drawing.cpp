/*
 * Draws the plot of the spectrum view and takes it off again piece by piece. BuildTracePoints
 * turns the computation's rows into surface points, DrawSpectrumTrace draws them and, on screen,
 * keeps them in drawn_ with their number in drawnCount_, and EraseTraces replays exactly those
 * points. Cursor lines follow the same path through lastCursorLines in the shared fields.
 * RedrawSpectrumArea erases before it draws and leaves the traces out, so its caller has to follow
 * it with DrawVisibleTraces.
 */
#include "spectrum/view/spectrum_drawing.h"

#include <algorithm>
#include <cmath>

namespace spectrum {

namespace {
using framework::Pen;
using framework::PenStyle;
using framework::Point;
using framework::Surface;

constexpr Pen kBackgroundPen{PenStyle::Solid, kSpectrumBackground, 0};
constexpr Pen kBlackPen{PenStyle::Solid, kSpectrumBlack, 0};
constexpr Pen kDottedPen{PenStyle::Dot, kSpectrumBlack, 0};
constexpr std::size_t kMaxPoints = SpectrumComputation::kMaxDisplayWidth + 1;

using framework::PenScope;

int ChannelOf(int16_t selected) {
    return selected == 0 ? 0 : 1;
}
} // namespace

SpectrumDrawing::SpectrumDrawing(SpectrumFields& fields, SpectrumComputation& computation,
                                 const int16_t& selectedChannel)
    : fields_(fields), computation_(computation), selectedChannel_(selectedChannel),
      scratch_(kMaxPoints) {
    // The buffers get their full size once, so drawing a trace during acquisition only overwrites
    // points and allocates nothing here.
    for (auto& points : drawn_) {
        points.resize(kMaxPoints);
    }
}

// Uses whatever pen the caller has selected. The fifth corner repeats the first to close the
// rectangle.
void SpectrumDrawing::DrawFrameLines(Surface& surface) {
    const framework::Rect& r = fields_.plotRect;
    const Point corners[] = {{r.left, r.top},
                             {r.right, r.top},
                             {r.right, r.bottom},
                             {r.left, r.bottom},
                             {r.left, r.top}};
    for (std::size_t i = 1; i < std::size(corners); ++i) {
        surface.DrawLine(corners[i - 1], corners[i]);
    }
}

void SpectrumDrawing::DrawFrame(Surface& surface) {
    const PenScope pen(surface, kBlackPen);
    DrawFrameLines(surface);
}

void SpectrumDrawing::DrawGrid(Surface& surface) {
    const PenScope pen(surface, kDottedPen);
    const framework::Rect& r = fields_.plotRect;
    for (int i = 1; i < 6; ++i) { // six bands of 100 units on a 600-unit plot
        // Multiplying before dividing spreads the rounding over the bands: with top 60 and bottom
        // 660 the lines fall at 160, 260, 360, 460 and 560.
        const int y = r.top + i * (r.bottom - r.top) / 6;
        surface.DrawLine({r.left, y}, {r.right, y});
    }
    if (computation_.settings().logAxis != 0) {
        const auto& tick = TickTable();
        for (int j = 0; j < 4; ++j) {
            for (int i = 0; i < 10; ++i) {
                if ((j == 0 && i == 0) || (j == 3 && i == 9)) {
                    continue; // the left and right edges are the frame's
                }
                const int x = r.left + kDecadeWidth * j + tick[static_cast<std::size_t>(i)];
                surface.DrawLine({x, r.top}, {x, r.bottom});
            }
        }
        return;
    }
    for (int i = 1; i < 10; ++i) {
        const int x = r.left + i * (r.right - r.left) / 10;
        surface.DrawLine({x, r.top}, {x, r.bottom});
    }
}

// `out` must have room for kMaxPoints points. Returns how many were written, which may be fewer
// than the rows because points with a negative column are skipped.
std::size_t SpectrumDrawing::BuildTracePoints(int t, Point* out) const {
    const auto rows = computation_.traceRows(t);
    // Channel traces have a row per display point, the phase trace one per bin; on the
    // linear axis both are the bins, and the phase is never shown on the logarithmic axis.
    std::size_t n = std::min(rows.size(), kMaxPoints);
    if (t == SpectrumComputation::kPhaseTrace) {
        // A negative point count is raised to 0 before the cast; as a std::size_t it would become
        // huge and no longer limit n.
        n = std::min(n, static_cast<std::size_t>(std::max<int>(computation_.pointCount(), 0)));
    }
    const framework::Rect& r = fields_.plotRect;
    std::size_t drawn = 0;
    for (std::size_t j = 0; j < n; ++j) {
        const int x = computation_.pointColumn(static_cast<int>(j));
        if (x >= 0) { // the points of bins below the axis's low end lie left of the plot
            out[drawn++] = {r.left + x, r.top + rows[j]};
        }
    }
    return drawn;
}

void SpectrumDrawing::DrawSpectrumTrace(Surface& surface, int t) {
    if (computation_.drawLimit() <= 0 || t < 0 || t >= SpectrumComputation::kTraceCount) {
        return;
    }
    const auto tt = static_cast<std::size_t>(t);
    // On screen the points go straight into the buffer that EraseTraces replays. Drawing changed
    // rows therefore needs an erase first, or the old line's points are lost and it stays on the
    // window.
    Point* points = onScreen_ ? drawn_[tt].data() : scratch_.data();
    const std::size_t n = BuildTracePoints(t, points);
    // With no point to draw nothing was written to the buffer, so an earlier line's points and
    // count still belong together and can be erased.
    if (n == 0) {
        return;
    }
    const PenScope pen(surface, {PenStyle::Solid, fields_.traceColours[tt], 0});
    surface.Polyline(points, n);
    if (onScreen_) {
        drawnCount_[tt] = n;
    }
}

void SpectrumDrawing::DrawVisibleTraces(Surface& surface) {
    for (int t = 0; t < SpectrumComputation::kTraceCount; ++t) {
        // Zero means shown here, and -1 hidden.
        if (fields_.traceVisible[static_cast<std::size_t>(t)] == 0) {
            DrawSpectrumTrace(surface, t);
        }
    }
}

void SpectrumDrawing::EraseTraces(Surface& surface) {
    const PenScope pen(surface, kBackgroundPen);
    // Every trace on screen: the visible ones, and the one of the channel just switched away
    // from, each exactly as it was drawn.
    for (std::size_t t = 0; t < drawn_.size(); ++t) {
        if (drawnCount_[t] > 0) {
            surface.Polyline(drawn_[t].data(), drawnCount_[t]);
            drawnCount_[t] = 0;
        }
    }
    fields_.lastChannel = static_cast<int16_t>(ChannelOf(selectedChannel_));
}

void SpectrumDrawing::EraseSpectrumCursors(Surface& surface) {
    display::EraseCursorLines(surface, kBackgroundPen, fields_.plotRect, fields_.lastCursorLines);
}

void SpectrumDrawing::DrawSpectrumCursors(Surface& surface) {
    const auto s = static_cast<std::size_t>(ChannelOf(selectedChannel_));
    const framework::Rect& r = fields_.plotRect;
    const bool logAxis = computation_.settings().logAxis != 0;
    const float low = computation_.axisLow();
    const float high = computation_.axisHigh();
    // The loop below sets its pens directly; this scope holds the pen found on entry so that they
    // do not outlast the method.
    const PenScope keep(surface, surface.CurrentPen());
    auto& pixels = fields_.cursorPixels[s];
    for (int k = 0; k < 2; ++k) {
        const auto kk = static_cast<std::size_t>(k);
        surface.SetPen({k == 0 ? PenStyle::Solid : PenStyle::Dash, fields_.traceColours[s], 0});
        // A reference, so the column worked out below is also stored back in the cursor fields.
        int& x = pixels[static_cast<std::size_t>(CursorX(k))];
        const float f = fields_.cursorFrequencies[s][kk];
        // A cursor whose frequency is off the present axis is not drawn but keeps its column and
        // frequency, so it shows again once the axis covers it.
        if (x >= 0 && low <= f && f <= high) {
            // The axis's high end falls on column displayWidth - pixelsPerBin. With width 512, 2
            // pixels per bin and an axis from 0 to 10000 Hz, 5000 Hz gives 5000 * 510 / 10000 +
            // 0.5 = 255.5, cut to column 255. On the logarithmic axis the stored column is used as
            // it is.
            if (!logAxis && high > low) {
                // The column follows the frequency when the axis changed with the sweep rate.
                const double column =
                    (static_cast<double>(f) - low) *
                        (computation_.displayWidth() - computation_.pixelsPerBin()) /
                        (static_cast<double>(high) - low) +
                    0.5;
                x = static_cast<int>(std::clamp(column, 0.0, 32767.0));
            }
            // Recorded whether or not drawing is on screen, unlike the trace counts; a caller that
            // draws elsewhere must put lastCursorLines back itself, as PaintOffScreen does.
            fields_.lastCursorLines[kk] = static_cast<int16_t>(std::min(x, 32767));
            surface.DrawLine({r.left + x, r.top}, {r.left + x, r.bottom});
        }
        const int y = pixels[static_cast<std::size_t>(CursorY(k))];
        if (y >= 0) {
            fields_.lastCursorLines[2 + kk] = static_cast<int16_t>(std::min(y, 32767));
            surface.DrawLine({r.left, r.top + y}, {r.right, r.top + y});
        }
    }
}

// Erasing comes first because lines in the background colour also cut through the frame, the grid
// and the other lines they cross; what is drawn afterwards closes those gaps.
void SpectrumDrawing::RedrawSpectrumArea(Surface& surface) {
    EraseTraces(surface);
    EraseSpectrumCursors(surface);
    {
        const PenScope pen(surface, kBlackPen);
        DrawFrameLines(surface);
    }
    DrawGrid(surface);
    DrawSpectrumCursors(surface);
}

void SpectrumDrawing::ForgetScreen() {
    // A count of 0 is enough to forget a trace; its old points are never read without a count.
    drawnCount_.fill(0);
    fields_.lastCursorLines.fill(-1);
}

std::size_t SpectrumDrawing::PointsOnScreen(int t) const {
    return t >= 0 && t < SpectrumComputation::kTraceCount ? drawnCount_[static_cast<std::size_t>(t)]
                                                          : 0;
}

} // namespace spectrum
