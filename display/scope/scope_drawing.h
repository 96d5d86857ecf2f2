#pragma once
// The scope view's drawing on any surface: the conversion of samples to trace rows, the
// trace and X-Y polylines, the frame, the dotted grid, the zero and trigger markers and the
// cursor lines. What is on screen is erased by drawing it again in the background colour, so
// the window is never cleared during acquisition. Every operation puts back the pen it found.

#include "display/scope/scope_fields.h"

namespace core {
class CQuivexDoc;
struct ProgramState;
} // namespace core

namespace display {

class ScopeDrawing {
public:
    ScopeDrawing(ScopeFields& fields, const core::CQuivexDoc& document,
                 const core::ProgramState& state);

    // Converts samples first..end-1 (offsets from startSample) into trace rows. Samples that
    // the document does not hold are not converted. An inverted channel is mirrored about its
    // zero row; an added one shows the volts of both channels at its own V/div and probe.
    void Convert(int first, int end);
    // The samples of the visible window that the document holds: the end of the range that
    // updates convert.
    int ConvertibleEnd() const;

    void DrawTraceSpan(framework::Surface& surface, int ch, int from, int to, int step);
    void DrawXYSpan(framework::Surface& surface, int from, int to);
    void DrawNewTraceSegment(framework::Surface& surface, int ch);
    void DrawNewXYSegment(framework::Surface& surface);
    void DrawWholeTrace(framework::Surface& surface, int ch);
    void DrawWholeXY(framework::Surface& surface);

    void DrawFrame(framework::Surface& surface); // markers, then the rectangle
    void DrawGrid(framework::Surface& surface);
    void DrawMarkers(framework::Surface& surface);
    void EraseCursors(framework::Surface& surface);
    void DrawCursors(framework::Surface& surface);
    void DrawMarkersAndCursors(framework::Surface& surface);
    // Erases the traces with the expansion they were drawn with, then draws the markers,
    // cursors, frame and grid again.
    void RedrawTraceArea(framework::Surface& surface);

private:
    // The offsets of the part of a trace that the latest update added; false when none.
    bool NewSegment(int& from, int& to) const;
    // The trace pen of a channel, and the background pen that erases.
    framework::Pen TracePen(int ch) const;
    void DrawGraticuleRectangle(framework::Surface& surface);
    void DrawMarkerShape(framework::Surface& surface, int marker, int row);

    ScopeFields& fields_;
    const core::CQuivexDoc& document_;
    const core::ProgramState& state_;
    framework::Point points_[kTraceRowsLength + 1]; // one polyline
};

} // namespace display
