/*
 * Converts samples into rows kept in ScopeFields and draws from those rows, so a trace can be
 * drawn, extended or wiped without going back to the samples. Convert fills the rows, and the span
 * functions turn them into one polyline in the shared points_ buffer, with whatever pen is
 * selected. During a sweep NewSegment picks the part between prevCount and curCount;
 * RedrawTraceArea wipes the old picture. Wiping works only while the stored rows, expansion,
 * marker rows and cursor lines still match the surface, so it has to come before new samples are
 * converted.
 */
#include "display/scope/scope_drawing.h"

#include "core/program_state.h"
#include "core/quivex_doc.h"
#include "core/units.h"
#include "display/scope/cursor_values.h"

#include <algorithm>
#include <cmath>

namespace display {

namespace {
using framework::Pen;
using framework::PenStyle;
using framework::Point;
using framework::Surface;

constexpr Pen kBackgroundPen{PenStyle::Solid, kScopeBackground, 0};
constexpr Pen kBlackPen{PenStyle::Solid, kBlack, 0};
constexpr Pen kDottedPen{PenStyle::Dot, kBlack, 0};

// These index both lastMarkerRows and the row table in DrawMarkers, so the two must keep the same
// order.
constexpr int kMarkerChannel1 = 0;
constexpr int kMarkerChannel2 = 1;
constexpr int kMarkerTrigger = 2;

using framework::PenScope;
} // namespace

ScopeDrawing::ScopeDrawing(ScopeFields& fields, const core::CQuivexDoc& document,
                           const core::ProgramState& state)
    : fields_(fields), document_(document), state_(state) {}

framework::Pen ScopeDrawing::TracePen(int ch) const {
    return {PenStyle::Solid, fields_.channelColours[static_cast<std::size_t>(ch)], 0};
}

int ScopeDrawing::ConvertibleEnd() const {
    // The shorter buffer counts, because both channels are read at the same index. The cap at
    // INT32_MAX keeps the narrowing to int exact for huge buffers.
    const auto held = static_cast<int>(
        std::min({document_.sampleBuffers[0].size(), document_.sampleBuffers[1].size(),
                  static_cast<std::size_t>(INT32_MAX)}));
    // The result is an index into the buffers, not an offset in the window: with startSample 1000,
    // traceWidth 500 and 1200 samples read into larger buffers it is 1200. The count of channel 1
    // stands for both channels.
    return std::min({fields_.startSample + fields_.traceWidth, document_.samplesRead[0], held});
}

void ScopeDrawing::Convert(int first, int end) {
    // Both limits are buffer indices; the row index is i - startSample. Raising first to
    // startSample keeps that index from going negative, and ConvertibleEnd keeps it below
    // traceWidth, which therefore must not exceed kTraceRowsLength.
    first = std::max({first, fields_.startSample, 0});
    end = std::min(end, ConvertibleEnd());
    const auto sampleToRow = state_.SampleToRow;
    if (sampleToRow == nullptr) {
        return;
    }
    auto& rows0 = fields_.traceRows[0];
    auto& rows1 = fields_.traceRows[1];
    const auto& samples0 = document_.sampleBuffers[0];
    const auto& samples1 = document_.sampleBuffers[1];
    const int position0 = document_.channels[0].position;
    const int position1 = document_.channels[1].position;
    if (fields_.xyMode != 0) {
        // Channel 1 gives the row, channel 2 the column; neither is clamped.
        for (int i = first; i < end; ++i) {
            const auto j = static_cast<std::size_t>(i - fields_.startSample);
            const auto s = static_cast<std::size_t>(i);
            rows0[j] = static_cast<int16_t>(sampleToRow(samples0[s], 240) - position0);
            // Channel 2 goes through the same row conversion with its sign turned, because rows
            // count downwards but columns to the right. The 130 centres the 240 columns of the
            // figure in the 500 of the graticule: (500 - 240) / 2.
            rows1[j] = static_cast<int16_t>(sampleToRow(static_cast<int16_t>(-samples1[s]), 240) +
                                            position1 + 130);
        }
        return;
    }
    // Volts per count of both channels, for the sum that ADD draws.
    const double scale0 = core::VoltsPerCount(document_.channels[0], state_.fullScaleCounts);
    const double scale1 = core::VoltsPerCount(document_.channels[1], state_.fullScaleCounts);
    for (int ch = 0; ch < 2; ++ch) {
        const int16_t mode = fields_.traceMode[static_cast<std::size_t>(ch)];
        // The rows of a channel that is off stay as they were last converted.
        if (mode < 0) {
            continue;
        }
        auto& rows = fields_.traceRows[static_cast<std::size_t>(ch)];
        const auto& samples = document_.sampleBuffers[static_cast<std::size_t>(ch)];
        const int position = ch == 0 ? position0 : position1;
        const int base = 240 - position;
        // This is the row where DrawMarkers puts the zero marker, so an inverted trace turns about
        // its own marker.
        const int zeroRow = 120 - position;
        const double ownScale = ch == 0 ? scale0 : scale1;
        for (int i = first; i < end; ++i) {
            const auto s = static_cast<std::size_t>(i);
            int16_t sample = samples[s];
            if (mode == kTraceAdd) {
                // The sum in volts, back in counts of this channel's V/div and probe.
                const double volts = samples0[s] * scale0 + samples1[s] * scale1;
                // With 0.01 V per count on channel 1 and 0.02 on channel 2, samples of 100 and 50
                // add up to 2 V, which is 200 counts for channel 1 and 100 for channel 2. A scale
                // of zero gives zero counts instead of a division by zero.
                const double counts = ownScale != 0.0 ? volts / ownScale : 0.0;
                // Clamping first holds a sum beyond the 16-bit range at its limit, where the cast
                // alone could turn its sign.
                sample = static_cast<int16_t>(std::lround(std::clamp(counts, -32768.0, 32767.0)));
            }
            int row = sampleToRow(sample, base);
            if (mode == kTraceInvert) {
                // Mirroring has to come before the clamp: at position -30 the zero row is 150 and
                // an off-scale row 250 mirrors to 50, but clamped to 240 first it would land on
                // 60.
                row = 2 * zeroRow - row;
            }
            rows[static_cast<std::size_t>(i - fields_.startSample)] =
                static_cast<int16_t>(std::clamp(row, 0, 240));
        }
    }
}

void ScopeDrawing::DrawTraceSpan(Surface& surface, int ch, int from, int to, int step) {
    // With a step the last offset is drawn too; at step 1 the span stops before it.
    const int last = std::min(step > 1 ? to : to - 1, kTraceRowsLength - 1);
    from = std::max(from, 0);
    if (from >= kTraceRowsLength) {
        return;
    }
    const auto& rows = fields_.traceRows[static_cast<std::size_t>(ch)];
    std::size_t n = 0;
    // The first point is taken even if the span is empty, so the polyline has at least one. The
    // cap on `last` keeps the count within points_.
    for (int i = from; i == from || i <= last; ++i) {
        points_[n++] = {fields_.originX + i * step,
                        fields_.originY + rows[static_cast<std::size_t>(i)]};
    }
    surface.Polyline(points_, n);
}

void ScopeDrawing::DrawXYSpan(Surface& surface, int from, int to) {
    from = std::max(from, 0);
    to = std::min(to, kTraceRowsLength);
    if (from >= kTraceRowsLength) {
        return;
    }
    const auto& rows0 = fields_.traceRows[0];
    const auto& rows1 = fields_.traceRows[1];
    std::size_t n = 0;
    // Channel 2 supplies the column, so the expansion does not spread this figure. The first point
    // stands outside the loop and is drawn even for an empty span.
    points_[n++] = {fields_.originX + rows1[static_cast<std::size_t>(from)],
                    fields_.originY + rows0[static_cast<std::size_t>(from)]};
    for (int i = from + 1; i < to; ++i) {
        points_[n++] = {fields_.originX + rows1[static_cast<std::size_t>(i)],
                        fields_.originY + rows0[static_cast<std::size_t>(i)]};
    }
    surface.Polyline(points_, n);
}

bool ScopeDrawing::NewSegment(int& from, int& to) const {
    if (fields_.curCount <= fields_.prevCount) {
        return false;
    }
    const auto e = static_cast<unsigned>(fields_.expansion);
    // Counts divided by the expansion are row offsets, so the expansion must be at least 1. Going
    // from 200 to 300 at expansion 1 gives offsets 199 and 300: the new span starts on point 199,
    // the last one of the span before.
    to = static_cast<int>(fields_.curCount / e);
    from = static_cast<int>(fields_.prevCount / e);
    if (from > 0) {
        from -= 1; // joins the segment drawn before
    }
    return true;
}

void ScopeDrawing::DrawNewTraceSegment(Surface& surface, int ch) {
    int from = 0;
    int to = 0;
    if (NewSegment(from, to)) {
        const PenScope pen(surface, TracePen(ch));
        DrawTraceSpan(surface, ch, from, to, fields_.expansion);
    }
}

void ScopeDrawing::DrawNewXYSegment(Surface& surface) {
    int from = 0;
    int to = 0;
    if (NewSegment(from, to)) {
        const PenScope pen(surface, TracePen(0));
        DrawXYSpan(surface, from, to);
    }
}

void ScopeDrawing::DrawWholeTrace(Surface& surface, int ch) {
    // An empty trace has to be caught here, since DrawTraceSpan would still draw its first point.
    if (fields_.curCount == 0) {
        return;
    }
    const PenScope pen(surface, TracePen(ch));
    DrawTraceSpan(surface, ch, 0,
                  static_cast<int>(fields_.curCount / static_cast<unsigned>(fields_.expansion)),
                  fields_.expansion);
}

void ScopeDrawing::DrawWholeXY(Surface& surface) {
    if (fields_.curCount == 0) {
        return;
    }
    // The figure has the colour of channel 1. Dividing by the expansion limits it to the samples
    // an expanded window shows: a count of 500 at expansion 5 gives the first 100.
    const PenScope pen(surface, TracePen(0));
    DrawXYSpan(surface, 0,
               static_cast<int>(fields_.curCount / static_cast<unsigned>(fields_.expansion)));
}

// Draws with the pen already selected, so callers choose it first.
void ScopeDrawing::DrawGraticuleRectangle(Surface& surface) {
    const framework::Rect& g = GraticuleRect;
    const Point corners[] = {{g.left, g.top},
                             {g.right, g.top},
                             {g.right, g.bottom},
                             {g.left, g.bottom},
                             {g.left, g.top}};
    for (std::size_t i = 1; i < std::size(corners); ++i) {
        surface.DrawLine(corners[i - 1], corners[i]);
    }
}

void ScopeDrawing::DrawFrame(Surface& surface) {
    DrawMarkers(surface);
    const PenScope pen(surface, kBlackPen);
    DrawGraticuleRectangle(surface);
}

void ScopeDrawing::DrawGrid(Surface& surface) {
    const PenScope pen(surface, kDottedPen);
    const framework::Rect& g = GraticuleRect;
    const int n = VerticalDivisions(state_.deviceFamily);
    for (int i = 1; i < n; ++i) {
        // Multiplying before dividing keeps rounding errors from adding up over the lines. Six
        // divisions are 40 rows apart, ten are 24; the lines at 0 and n belong to the frame and
        // are left out.
        const int y = g.top + i * (g.bottom - g.top) / n;
        surface.DrawLine({g.left, y}, {g.right, y});
    }
    if (fields_.xyMode != 0) {
        // The square 240 x 240 area of the figure, centred in the graticule.
        for (int i = 0; i <= n; ++i) {
            // The lines at 0 and n are drawn here, because the edges of the square lie inside the
            // graticule, at x = 190 and x = 430.
            const int x = g.left + 130 + i * 240 / n;
            surface.DrawLine({x, g.top}, {x, g.bottom});
        }
        return;
    }
    for (int i = 1; i < 10; ++i) {
        const int x = g.left + i * (g.right - g.left) / 10;
        surface.DrawLine({x, g.top}, {x, g.bottom});
    }
}

// The strokes depend only on marker and row, so repeating them in the background colour takes a
// marker away. The trigger mark ends at left - 8, where the hooks begin, and so stays readable
// beside them.
void ScopeDrawing::DrawMarkerShape(Surface& surface, int marker, int row) {
    const int left = GraticuleRect.left;
    switch (marker) {
    case kMarkerChannel1: // a hook up
        surface.DrawLine({left - 2, row}, {left - 8, row});
        surface.LineTo({left - 8, row - 5});
        break;
    case kMarkerChannel2: // a hook down
        surface.DrawLine({left - 2, row}, {left - 8, row});
        surface.LineTo({left - 8, row + 5});
        break;
    default:
        surface.DrawLine({left - 8, row}, {left - 14, row});
        break;
    }
}

void ScopeDrawing::DrawMarkers(Surface& surface) {
    const int top = GraticuleRect.top;
    const core::SweepSettings& sweep = document_.sweep;
    const int source = sweep.triggerSource;
    const bool triggerShown = source == 0 || source == 1;
    int rows[3] = {
        top + 120 - document_.channels[0].position,
        top + 120 - document_.channels[1].position,
        -1,
    };
    if (triggerShown) {
        // The level counts from the zero row of the source channel: with position 20 and level 30,
        // the zero marker is at 60 + 120 - 20 = 160 and the trigger marker at 110.
        rows[kMarkerTrigger] = top + 120 -
                               document_.channels[static_cast<std::size_t>(source)].position -
                               sweep.triggerLevel;
    }

    const PenScope pen(surface, kBackgroundPen);
    // First erase every marker that moved (or, for the trigger, went away), then draw all, so
    // that erasing one never eats into another drawn just before.
    for (int m = 0; m < 3; ++m) {
        int16_t& last = fields_.lastMarkerRows[static_cast<std::size_t>(m)];
        if (last != rows[m]) {
            if (last != -1) {
                DrawMarkerShape(surface, m, last);
            }
            // A hidden trigger is stored as -1, so the next call finds nothing to erase.
            last = static_cast<int16_t>(rows[m]);
        }
    }
    surface.SetPen(TracePen(0));
    DrawMarkerShape(surface, kMarkerChannel1, rows[kMarkerChannel1]);
    surface.SetPen(TracePen(1));
    DrawMarkerShape(surface, kMarkerChannel2, rows[kMarkerChannel2]);
    if (triggerShown) {
        surface.SetPen(kBlackPen);
        DrawMarkerShape(surface, kMarkerTrigger, rows[kMarkerTrigger]);
    }
}

void ScopeDrawing::EraseCursors(Surface& surface) {
    EraseCursorLines(surface, kBackgroundPen, GraticuleRect, fields_.lastCursorLines);
}

void ScopeDrawing::DrawCursors(Surface& surface) {
    const int s = state_.selectedChannel == 0 ? 0 : 1;
    const framework::Rect& g = GraticuleRect;
    const TimeWindow window = VisibleTimeWindow(document_.sweep, fields_.startSample,
                                                fields_.traceWidth, fields_.expansion);
    const PenScope keep(surface, surface.CurrentPen());
    auto& pixels = fields_.cursorPixels[static_cast<std::size_t>(s)];
    for (int k = 0; k < 2; ++k) {
        surface.SetPen({k == 0 ? PenStyle::Solid : PenStyle::Dash,
                        fields_.channelColours[static_cast<std::size_t>(s)], 0});
        int& x = pixels[static_cast<std::size_t>(CursorX(k))];
        const double t =
            fields_.cursorTimes[static_cast<std::size_t>(s)][static_cast<std::size_t>(k)];
        // An X cursor outside the window is not drawn but keeps its pixel and time, so it returns
        // when the window reaches it again. The last test keeps an empty window from dividing by
        // zero. A time of 2.5 ms in a window from 0 to 10 ms gives column 2.5 * 500 / 10 = 125.
        if (x >= 0 && window.start <= t && t <= window.end && window.end > window.start) {
            // The column follows the time when the window moved or the expansion changed.
            x = static_cast<int>(
                (t - window.start) * kGraticuleColumns / (window.end - window.start) + 0.5);
            fields_.lastCursorLines[static_cast<std::size_t>(k)] = static_cast<int16_t>(x);
            surface.DrawLine({g.left + x, g.top}, {g.left + x, g.bottom});
        }
        // The row is used as it stands: when the vertical settings change, the line stays where it
        // is and its voltage is what has to be measured again.
        const int y = pixels[static_cast<std::size_t>(CursorY(k))];
        if (y >= 0) {
            // The order here is X1, X2, Y1, Y2, unlike the X1, Y1, X2, Y2 of cursorPixels, hence 2
            // + k.
            fields_.lastCursorLines[static_cast<std::size_t>(2 + k)] = static_cast<int16_t>(y);
            surface.DrawLine({g.left, g.top + y}, {g.right, g.top + y});
        }
    }
}

void ScopeDrawing::DrawMarkersAndCursors(Surface& surface) {
    DrawMarkers(surface);
    DrawCursors(surface);
}

void ScopeDrawing::RedrawTraceArea(Surface& surface) {
    {
        // The trace modes and the X-Y mode must still be those of the old picture too, since they
        // decide what gets drawn over.
        const PenScope pen(surface, kBackgroundPen);
        if (fields_.xyMode != 0) {
            DrawXYSpan(surface, 0, 500);
        } else {
            for (int ch = 0; ch < 2; ++ch) {
                if (fields_.traceMode[static_cast<std::size_t>(ch)] >= 0) {
                    // The entries of kExpansionEntries all divide 500, so the wipe ends exactly on
                    // the right edge: at 5 it makes 100 steps of 5.
                    DrawTraceSpan(surface, ch, 0, 500 / fields_.drawnExpansion,
                                  fields_.drawnExpansion);
                }
            }
        }
    }
    // Must wait until the wipe is done, which needs the old value to hit the old points.
    fields_.drawnExpansion = fields_.expansion;
    EraseCursors(surface);
    DrawMarkersAndCursors(surface);
    {
        const PenScope pen(surface, kBlackPen);
        DrawGraticuleRectangle(surface);
    }
    // The background lines above also cut gaps into the grid, so it is drawn again after them.
    // Drawing the new traces is left to the caller.
    DrawGrid(surface);
}

} // namespace display
