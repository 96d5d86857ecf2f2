#pragma once
// The picture of the scope view without the widget: its fields, the drawing and the cursors,
// and what the view does on each update hint, on a full repaint and on a printed page. The
// view draws it on its window image; tests draw it on a recording surface.

#include "core/run_state.h"
#include "display/scope/scope_cursors.h"
#include "display/scope/scope_drawing.h"
#include "display/scope/scope_fields.h"
#include "framework/print_service.h"

namespace core {
class CQuivexDoc;
}

namespace display {

struct ViewServices;

class ScopePicture {
public:
    ScopePicture(core::CQuivexDoc& document, const ViewServices& services);
    ScopePicture(const ScopePicture&) = delete;
    ScopePicture& operator=(const ScopePicture&) = delete;

    ScopeFields fields;
    ScopeDrawing drawing;
    ScopeCursors cursors;

    // Before every paint and update on screen: scroll offset and graticule origin. The
    // window image's surface already carries the scroll position.
    void PrepareSurface(framework::Point scrollPosition);

    // Hint 0: the cursors follow the settings now in force and the traces wait for the next
    // data update. The caller then repaints the whole window with background erase.
    void Erase();
    // Key Y: time traces or the X-Y figure. The caller then repaints the whole window with
    // background erase.
    void ToggleXYMode();
    // Any other hint, drawn on the window's surface: 1 a new sweep, 2 sweep complete, 3 new
    // samples, 4 the view's own redraw (location, expansion, cursors).
    void Update(framework::Surface& surface, core::UpdateHint hint);
    // The whole picture; the background has been erased.
    void Paint(framework::Surface& surface);

    // The printer mapping: 1/100 inch per unit, y down, at the device's resolution.
    static framework::Mapping PrinterMapping(int dotsPerInchX, int dotsPerInchY);
    // One printed or previewed page: the 700 x 500 picture centred on a 600 x 900 area of
    // the page, 7 x 5 inches on any printer.
    void PrintPage(framework::PrintPage& page);

private:
    void TakeChannelModes();
    // A replayed document receives no data update that would bring its traces back after an
    // erase: it converts its window at once, and the repaint that follows draws it whole.
    bool ReceivesSweeps() const;
    // The first sample shown: `location` divisions in.
    int WindowStart() const;
    void ConvertWholeWindow();
    void ConvertAndDraw(framework::Surface& surface);

    core::CQuivexDoc& document_;
    const ViewServices& services_;
};

} // namespace display
