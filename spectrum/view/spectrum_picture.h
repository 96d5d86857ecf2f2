#pragma once
// The picture of the spectrum view without the widget: its fields, the computation, the
// drawing, labels and cursors, and what the view does on each update hint, on a full repaint
// and on a printed page. The view draws it on its window image; tests draw it on a recording
// surface.

#include "core/run_state.h"
#include "framework/print_service.h"
#include "spectrum/compute/spectrum_computation.h"
#include "spectrum/view/spectrum_cursors.h"
#include "spectrum/view/spectrum_drawing.h"
#include "spectrum/view/spectrum_fields.h"
#include "spectrum/view/spectrum_labels.h"

#include <cstdint>
#include <optional>

namespace core {
class CQuivexDoc;
}

namespace display {
struct ViewServices;
}

namespace spectrum {

class SpectrumPicture {
public:
    SpectrumPicture(core::CQuivexDoc& document, const display::ViewServices& services);
    SpectrumPicture(const SpectrumPicture&) = delete;
    SpectrumPicture& operator=(const SpectrumPicture&) = delete;

    SpectrumFields fields;
    SpectrumComputation computation;
    SpectrumCursors cursors;
    SpectrumDrawing drawing;
    SpectrumLabels labels;

    // View setup: the computation's half (layout, axis mapping, analyzer size and window,
    // display correction, averaging restarted) and the drawing half (plot rectangle, cursors
    // cleared, nothing drawn yet). Draws nothing.
    void ViewSetup(const SpectrumSettings& settings);
    // The scroll size: the plot and the room around it (712 x 860 for a 512-wide plot).
    framework::Size TotalSize() const;

    // Before every paint and update on screen: the scroll offset. The window image's surface
    // already carries the scroll position.
    void PrepareSurface(framework::Point scrollPosition);

    // The first steps of every update: a pending full redraw turns the hint into 4 (a hint 0
    // repaints everything anyway and takes it along), and which traces are shown. Hint 0 then
    // hides the traces until the next data update; the caller repaints the whole window with
    // background erase. Returns the hint to handle.
    core::UpdateHint BeginUpdate(core::UpdateHint hint);
    // Hints 1 (a new sweep starts), 2 (sweep complete), 3 (new samples) and 4 (full redraw),
    // as returned by BeginUpdate, drawn on the window's surface.
    void Update(framework::Surface& surface, core::UpdateHint hint);
    // The whole picture; the background has been erased.
    void Paint(framework::Surface& surface);
    // The window image was cleared.
    void ScreenCleared() { drawing.ForgetScreen(); }

    // The printer mapping: the picture across the page width less one inch, 100 units per
    // inch down (or the page height less one inch when the page is too short), with half-inch
    // margins. Empty for a page too small to hold it.
    static std::optional<framework::Mapping> PrinterMapping(const framework::PrintPage& page,
                                                            framework::Size total);
    // One printed or previewed page.
    void PrintPage(framework::PrintPage& page);
    // The whole picture on a surface that is not the window (a page, an exported picture) as
    // seen at `scrollPosition`; what the window shows and can erase is left as it is.
    void PaintOffScreen(framework::Surface& surface, framework::Point scrollPosition);

private:
    int SelectedChannel() const;
    // Runs the computation for the selected channel: with a new frame, or, for a full redraw,
    // with the analyzer's spectrum when it holds a frame of this channel at the settings in
    // force. A changed scale re-places the cursors; returns true then.
    bool Compute(bool newFrame);

    core::CQuivexDoc& document_;
    const display::ViewServices& services_;
    int frameChannel_ = -1; // channel of the frame the analyzer holds; -1 none
};

} // namespace spectrum
