#include "spectrum/view/spectrum_picture.h"

#include "core/program_state.h"
#include "core/quivex_doc.h"
#include "core/run_state.h"
#include "display/instrument/view_services.h"
#include "display/readout/readout_panel.h"

#include <algorithm>
#include <cstdint>

namespace spectrum {

SpectrumPicture::SpectrumPicture(core::CQuivexDoc& document, const display::ViewServices& services)
    : cursors(fields, computation, services),
      drawing(fields, computation, services.state.selectedChannel),
      labels(fields, computation, document, services), document_(document), services_(services) {
    fields.lastChannel = static_cast<int16_t>(SelectedChannel());
}

int SpectrumPicture::SelectedChannel() const {
    return services_.state.selectedChannel == 0 ? 0 : 1;
}

void SpectrumPicture::ViewSetup(const SpectrumSettings& settings) {
    computation.viewSetup(settings, document_.sweep);
    fields.ClearCursors();
    fields.traceVisible[2] = -1;
    fields.traceVisible[3] = -1;
    fields.lastCursorLines.fill(-1);
    fields.plotRect = {kPlotLeft, kPlotTop, kPlotLeft + computation.displayWidth(),
                       kPlotTop + computation.settings().plotHeight};
    fields.hideTraces = 0;
    fields.activeCursor = 0;
    fields.focusLost = 0;
    fields.lastChannel = static_cast<int16_t>(SelectedChannel());
    // The traces on screen keep their drawn points, so that they can still be erased. The
    // spectrum the analyzer holds is of the old size and window: none to re-present.
    frameChannel_ = -1;
}

framework::Size SpectrumPicture::TotalSize() const {
    return {computation.displayWidth() + kExtraWidth,
            computation.settings().plotHeight + kExtraHeight};
}

void SpectrumPicture::PrepareSurface(framework::Point scrollPosition) {
    fields.scrollOffset = {-scrollPosition.x, -scrollPosition.y};
}

core::UpdateHint SpectrumPicture::BeginUpdate(core::UpdateHint hint) {
    if (computation.forceFullRedraw() != 0) {
        computation.clearForceFullRedraw();
        // A hint 0 repaints the grid and the labels for the new scale anyway; turning it into
        // a redraw would lose the erase it asks for.
        if (hint != core::kHintErase) {
            hint = core::kHintRedraw;
        }
    }
    const int s = SelectedChannel();
    fields.traceVisible[0] = s == 0 ? 0 : -1;
    fields.traceVisible[1] = s == 1 ? 0 : -1;
    const SpectrumSettings& settings = computation.settings();
    fields.traceVisible[2] = settings.phaseShown != 0 && settings.logAxis == 0 ? 0 : -1;
    if (hint == core::kHintErase) {
        fields.hideTraces = 1;
    }
    return hint;
}

bool SpectrumPicture::Compute(bool newFrame) {
    const int ch = SelectedChannel();
    const XCursors x = cursors.SelectedXCursors();
    const int changed = newFrame || frameChannel_ != ch
                            ? computation.updateForNewSweep(document_, ch, x)
                            : computation.updateForFullRedraw(document_, ch, x);
    frameChannel_ = ch;
    if (changed != 1) {
        return false;
    }
    // The cursors' levels follow the new scale.
    cursors.RemeasureCursors();
    cursors.ShowSpectrumCursorStatus(0);
    cursors.ShowSpectrumCursorStatus(1);
    return true;
}

void SpectrumPicture::Update(framework::Surface& surface, core::UpdateHint hint) {
    core::ProgramState& state = services_.state;
    switch (hint) {
    case core::kHintErase:
        return; // the caller repaints
    case core::kHintNewSweep:
        computation.clearDrawLimit();
        if (state.settingsChanged != 0) {
            drawing.RedrawSpectrumArea(surface);
            state.settingsChanged = 0;
        } else if (state.eraseEachSweep != 0) {
            fields.hideTraces = 1;
        }
        return;
    case core::kHintSweepComplete:
        drawing.RedrawSpectrumArea(surface);
        fields.hideTraces = 0;
        if (Compute(true)) {
            // The trace comes on the new scale now; so do its texts, also when no update
            // follows (a single sweep, a pause).
            labels.DrawSpectrumLabels(surface);
        } else {
            display::DrawReadoutPanel(document_, state, services_.log, surface, fields.plotRect);
            labels.DrawSidePanel(surface);
        }
        break;
    case core::kHintRedraw:
        fields.hideTraces = 0;
        computation.clearDrawLimit();
        labels.DrawSpectrumLabels(surface);
        drawing.RedrawSpectrumArea(surface);
        // The readouts for the cursors and the scale just computed, not the ones before.
        if (Compute(false)) {
            labels.DrawSpectrumLabels(surface);
        } else {
            labels.DrawSidePanel(surface);
        }
        break;
    default: // new samples: the rows of the last complete sweep stand
        break;
    }
    drawing.DrawVisibleTraces(surface);
}

void SpectrumPicture::Paint(framework::Surface& surface) {
    drawing.DrawFrame(surface);
    drawing.DrawGrid(surface);
    labels.DrawSpectrumLabels(surface);
    drawing.DrawSpectrumCursors(surface);
    if (fields.hideTraces == 0) {
        drawing.DrawVisibleTraces(surface);
    }
}

std::optional<framework::Mapping> SpectrumPicture::PrinterMapping(const framework::PrintPage& page,
                                                                  framework::Size total) {
    const long long dpiX = page.dotsPerInchX;
    const long long dpiY = page.dotsPerInchY;
    const long long width = page.drawable.width;
    const long long height = page.drawable.height;
    // Across: the page width less one inch. Down: 100 units per inch, or the page height
    // less one inch when the page less two inches is shorter than that.
    const long long across = width - dpiX;
    long long down = static_cast<long long>(total.height) * dpiY / 100;
    if (height - 2 * dpiY < down) {
        down = height - dpiY;
    }
    if (dpiX <= 0 || dpiY <= 0 || across <= 0 || down <= 0 || total.width <= 0 ||
        total.height <= 0 || across > INT32_MAX || down > INT32_MAX) {
        return std::nullopt;
    }
    framework::Mapping m;
    m.windowOrigin = {0, 0};
    m.windowExtent = {total.width, -total.height};
    m.viewportOrigin = {static_cast<int>(dpiX / 2), static_cast<int>(dpiY / 2)};
    m.viewportExtent = {static_cast<int>(across), -static_cast<int>(down)};
    return m;
}

void SpectrumPicture::PrintPage(framework::PrintPage& page) {
    const std::optional<framework::Mapping> m = PrinterMapping(page, TotalSize());
    if (!m) {
        return; // a page that cannot hold the picture stays blank
    }
    framework::Surface& surface = page.surface;
    const framework::Mapping previous = surface.CurrentMapping();
    surface.SetMapping(*m);
    PaintOffScreen(surface, {0, 0});
    surface.SetMapping(previous);
}

void SpectrumPicture::PaintOffScreen(framework::Surface& surface, framework::Point scrollPosition) {
    // What this draws is not on screen: the screen's record of its traces and cursor lines
    // must stay as it is, or they could never be erased there.
    const auto screenLines = fields.lastCursorLines;
    const framework::Point screenScroll = fields.scrollOffset;
    PrepareSurface(scrollPosition);
    drawing.SetDrawingOnScreen(false);
    Paint(surface);
    drawing.SetDrawingOnScreen(true);
    fields.lastCursorLines = screenLines;
    fields.scrollOffset = screenScroll;
}

} // namespace spectrum
