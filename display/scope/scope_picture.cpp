/*
 * Decides, for an update hint, a repaint or a printed page, which samples are converted and what
 * is drawn. Update adds to what is already on the surface, using prevCount and curCount to tell
 * new samples from old, while Paint draws the picture whole. redrawPending ties the two together:
 * while it is set Paint leaves the traces out, and a later Update redraws the trace area and
 * clears it. A document that is not the live one converts its window at once instead. PrintPage
 * borrows the same fields and restores the screen's values afterwards.
 */
#include "display/scope/scope_picture.h"

#include "core/program_state.h"
#include "core/quivex_doc.h"
#include "core/run_state.h"
#include "core/units.h"
#include "display/instrument/view_services.h"
#include "display/readout/readout_panel.h"

#include <algorithm>

namespace display {

// fields is declared before drawing and cursors in the class, so it is already constructed when
// both are handed it; reordering the members would break that.
ScopePicture::ScopePicture(core::CQuivexDoc& document, const ViewServices& services)
    : drawing(fields, document, services.state), cursors(fields, document, services),
      document_(document), services_(services) {
    TakeChannelModes();
}

// Shifts the document's mode down by one so that a negative value means no trace: mode 0 becomes
// -1 and fails the >= 0 tests, mode 1 becomes 0 and is drawn.
void ScopePicture::TakeChannelModes() {
    for (std::size_t ch = 0; ch < 2; ++ch) {
        fields.traceMode[ch] = static_cast<int16_t>(document_.channels[ch].mode - 1);
    }
}

void ScopePicture::PrepareSurface(framework::Point scrollPosition) {
    fields.scrollOffset = {-scrollPosition.x, -scrollPosition.y};
    fields.originX = GraticuleRect.left;
    fields.originY = GraticuleRect.top;
}

void ScopePicture::Erase() {
    TakeChannelModes();
    cursors.RecomputeCursors();
    cursors.ShowCursorStatus(0);
    cursors.ShowCursorStatus(1);
    fields.redrawPending = 1;
    if (!ReceivesSweeps()) {
        ConvertWholeWindow();
    }
}

void ScopePicture::ToggleXYMode() {
    fields.xyMode = fields.xyMode == 0 ? 1 : 0;
    fields.redrawPending = 1;
    if (!ReceivesSweeps()) {
        ConvertWholeWindow();
    }
}

bool ScopePicture::ReceivesSweeps() const {
    return &document_ == services_.state.liveDocument;
}

int ScopePicture::WindowStart() const {
    // A location from a file may be negative; the window never starts before sample 0.
    return std::max(0, document_.sweep.location * core::kSamplesPerDivision);
}

void ScopePicture::ConvertWholeWindow() {
    fields.startSample = WindowStart();
    // The counts are zeroed first so that a window starting at or past the last convertible sample
    // is left empty. With startSample 200 and end 500, curCount becomes 300.
    fields.prevCount = 0;
    fields.curCount = 0;
    const int end = drawing.ConvertibleEnd();
    if (end > fields.startSample) {
        drawing.Convert(fields.startSample, end);
        fields.curCount = static_cast<unsigned>(end - fields.startSample);
    }
    fields.drawnExpansion = fields.expansion; // the repaint draws with it
    fields.redrawPending = 0;
}

void ScopePicture::Update(framework::Surface& surface, core::UpdateHint hint) {
    if (hint == core::kHintErase) {
        Erase();
        return;
    }
    TakeChannelModes();
    core::ProgramState& state = services_.state;
    if (hint == core::kHintNewSweep) {
        fields.prevCount = 0;
        fields.curCount = 0;
        // Changed settings redraw the trace area at once and use up the flag; eraseEachSweep alone
        // only marks the redraw, so the old traces stay up until a later update.
        if (state.settingsChanged != 0) {
            drawing.RedrawTraceArea(surface);
            state.settingsChanged = 0;
        } else if (state.eraseEachSweep != 0) {
            fields.redrawPending = 1;
        }
        return;
    }
    if (hint == core::kHintSweepComplete) {
        DrawReadoutPanel(document_, state, services_.log, surface, GraticuleRect);
    }
    if (fields.redrawPending != 0) {
        drawing.RedrawTraceArea(surface);
        fields.redrawPending = 0;
    }
    if (hint == core::kHintRedraw) {
        fields.startSample = WindowStart();
        drawing.RedrawTraceArea(surface);
        fields.redrawPending = 0;
        // With both counts at zero, ConvertAndDraw below treats the whole window as new: prevCount
        // stays 0 and curCount becomes the full length.
        fields.prevCount = 0;
        fields.curCount = 0;
        cursors.DrawCursorPanel(surface, GraticuleRect);
        drawing.DrawMarkersAndCursors(surface);
    }
    ConvertAndDraw(surface);
}

void ScopePicture::ConvertAndDraw(framework::Surface& surface) {
    // samplesDrawn stays 0 during a sweep, so the whole visible part is converted each time;
    // the counters alone decide what is drawn.
    const int first = std::max(fields.startSample, document_.samplesDrawn[0]);
    const int end = drawing.ConvertibleEnd();
    if (end > first) {
        drawing.Convert(first, end);
        // The pair marks the new stretch: if end grows from 100 to 150 with startSample 0,
        // prevCount is 100 and curCount 150. Both count from startSample, not from first.
        fields.prevCount = fields.curCount;
        fields.curCount = static_cast<unsigned>(end - fields.startSample);
    }
    if (fields.xyMode != 0) {
        drawing.DrawNewXYSegment(surface);
        return;
    }
    for (int ch = 0; ch < 2; ++ch) {
        if (fields.traceMode[static_cast<std::size_t>(ch)] >= 0) {
            drawing.DrawNewTraceSegment(surface, ch);
        }
    }
}

void ScopePicture::Paint(framework::Surface& surface) {
    drawing.DrawFrame(surface);
    drawing.DrawGrid(surface);
    cursors.DrawCursorPanel(surface, GraticuleRect);
    drawing.DrawCursors(surface);
    if (fields.redrawPending != 0) {
        return; // the traces come back with the next data update
    }
    if (fields.xyMode != 0) {
        drawing.DrawWholeXY(surface);
        return;
    }
    for (int ch = 0; ch < 2; ++ch) {
        if (fields.traceMode[static_cast<std::size_t>(ch)] >= 0) {
            drawing.DrawWholeTrace(surface, ch);
        }
    }
}

framework::Mapping ScopePicture::PrinterMapping(int dotsPerInchX, int dotsPerInchY) {
    framework::Mapping m;
    m.windowOrigin = {0, 0};
    m.windowExtent = {kScopeTotalSize.width, -kScopeTotalSize.height};
    // The page's own origin: the screen's scroll position has no meaning on paper.
    m.viewportOrigin = {0, 0};
    // At 300 dots per inch a width of 700 gives 2100 dots, 3 per unit. The height is negative here
    // and in windowExtent, so the signs cancel and y runs down.
    m.viewportExtent = {kScopeTotalSize.width * dotsPerInchX / 100,
                        -kScopeTotalSize.height * dotsPerInchY / 100};
    return m;
}

void ScopePicture::PrintPage(framework::PrintPage& page) {
    framework::Surface& surface = page.surface;
    const framework::Mapping previous = surface.CurrentMapping();
    // The page starts blank, and what it draws is not on screen: the screen's record of its
    // markers and cursor lines must stay as it is, or they could never be erased there.
    framework::Mapping m = PrinterMapping(page.dotsPerInchX, page.dotsPerInchY);
    // Leaves before any field or mapping is changed, and keeps toLogical from dividing by zero.
    if (m.viewportExtent.width == 0 || m.viewportExtent.height == 0) {
        return; // a device without a resolution cannot show the picture
    }
    const ScopeFields screen = fields;
    PrepareSurface({0, 0});
    // The drawable area in logical units (hundredths of an inch).
    const auto toLogical = [](int pixels, int window, int viewport) {
        return static_cast<int>(static_cast<long long>(pixels) * window / viewport);
    };
    const int w = toLogical(page.drawable.width, m.windowExtent.width, m.viewportExtent.width);
    const int h = toLogical(page.drawable.height, m.windowExtent.height, m.viewportExtent.height);
    // Centres the 600 x 900 area: a page of 800 x 1100 units gives the origin (-100, -100), which
    // puts the picture's zero point one inch in from the left and top.
    m.windowOrigin = {-(w - 600) / 2, (900 - h) / 2};
    fields.lastMarkerRows.fill(-1);
    fields.lastCursorLines.fill(-1);
    surface.SetMapping(m);
    Paint(surface);
    surface.SetMapping(previous);
    // originX and originY need no restoring, as PrepareSurface writes the same graticule corner
    // for screen and page.
    fields.lastMarkerRows = screen.lastMarkerRows;
    fields.lastCursorLines = screen.lastCursorLines;
    fields.scrollOffset = screen.scrollOffset;
}

} // namespace display
