/*
 * Connects the generic instrument view to one picture object, which holds the cursors, the display
 * fields and the drawing. Keys, clicks and menu commands change the picture's fields, and the
 * result reaches the screen either directly through an update hint or through an erase and a later
 * paint. Copying and data export bypass the picture and read the document.
 */
#include "display/scope/quivex_view.h"

#include "core/quivex_doc.h"
#include "core/run_state.h"
#include "display/readout/sweep_text.h"
#include "display/scope/scope_commands.h"
#include "display/scope/scope_image_export.h"
#include "export/sweep_export.h"

#include <algorithm>
#include <array>

namespace display {

// The base class is built first, so Services() already returns the view's own copy when the
// picture receives it.
CQuivexView::CQuivexView(core::CQuivexDoc& document, const ViewServices& services,
                         SweepViewDialogRunner runSweepViewDialog, QWidget* parent)
    : InstrumentView(document, services, parent),
      runSweepViewDialog_(std::move(runSweepViewDialog)), picture_(document, Services()) {
    SetBackground(kScopeBackground);
    SetTotalSize(kScopeTotalSize);
}

void CQuivexView::OnInitialUpdate() {
    SetTotalSize(kScopeTotalSize);
    OnUpdate(Document(), core::kHintErase);
}

// The erase hint draws nothing here: it clears the picture, invalidates the window and leaves the
// drawing to OnDraw. Other hints are drawn at once on a window surface. Either way the surface is
// prepared with the current scroll position first, as OnDraw does too.
void CQuivexView::OnUpdate(framework::Document&, int documentHint) {
    const auto hint = static_cast<core::UpdateHint>(documentHint);
    picture_.PrepareSurface(ScrollPosition());
    if (hint == core::kHintErase) {
        picture_.Erase();
        InvalidateErase();
        return;
    }
    const auto surface = WindowSurface();
    picture_.Update(*surface, hint);
}

void CQuivexView::OnDraw(framework::Surface& surface) {
    picture_.PrepareSurface(ScrollPosition());
    picture_.Paint(surface);
}

bool CQuivexView::MoveActiveCursor(ArrowKey key) {
    return picture_.cursors.MoveActiveCursor(key);
}

bool CQuivexView::HandleViewKey(char16_t key) {
    if (key != u'Y' && key != u'y') {
        return false;
    }
    ToggleXYMode();
    return true;
}

framework::Point CQuivexView::PlotOrigin() const {
    return {GraticuleRect.left, GraticuleRect.top};
}

// The active cursor and scroll offset go into the shared fields before the pixel is converted, and
// the status is shown last so that it reports the new position rather than the old one.
void CQuivexView::PlaceCursor(int k, framework::Point scrollOffset, framework::Point pixel) {
    ScopeFields& f = picture_.fields;
    f.activeCursor = static_cast<int16_t>(k);
    f.scrollOffset = scrollOffset;
    picture_.cursors.SetCursorFromPixel(k, pixel.x, pixel.y);
    picture_.cursors.ShowCursorStatus(k);
}

void CQuivexView::ShowCursorStatus(int k) {
    picture_.cursors.ShowCursorStatus(k);
}

// Reading clears the mark, so a second call returns false until MarkFocusLost runs again.
bool CQuivexView::TakeFocusLost() {
    const bool lost = picture_.fields.focusLost != 0;
    picture_.fields.focusLost = 0;
    return lost;
}

void CQuivexView::MarkFocusLost() {
    picture_.fields.focusLost = 1;
}

void CQuivexView::ToggleXYMode() {
    picture_.ToggleXYMode();
    InvalidateErase();
}

// Only the sweep view command is handled here; the rest must go on to the base class, or Copy Text
// and printing would stop working in this view.
bool CQuivexView::HandleCommand(int commandId) {
    if (commandId == cmd::kSweepView) {
        OnSweepView();
        return true;
    }
    return InstrumentView::HandleCommand(commandId);
}

void CQuivexView::CopyViewText(framework::ClipboardText& clipboard,
                               framework::MessageBox& messages) {
    CopySweepText(Document(), clipboard, messages);
}

void CQuivexView::PrintViewPage(framework::PrintPage& page) {
    picture_.PrintPage(page);
}

std::span<const DataFormat> CQuivexView::ExportDataFormats() const {
    static constexpr std::array<DataFormat, 3> formats{DataFormat::Csv, DataFormat::Wav,
                                                       DataFormat::Sigrok};
    return formats;
}

namespace {
sweep_export::Format SweepFormatOf(DataFormat format) {
    switch (format) {
    case DataFormat::Wav:
        return sweep_export::Format::Wav;
    case DataFormat::Sigrok:
        return sweep_export::Format::Sigrok;
    case DataFormat::Csv:
        break;
    }
    // CSV leaves the switch to share this return with values outside the enumeration, so the
    // function has a result for every input.
    return sweep_export::Format::Csv;
}
} // namespace

framework::ExportResult CQuivexView::ExportData(DataFormat format, const std::string& path) const {
    const sweep_export::Result result =
        sweep_export::ExportSweep(Document(), SweepFormatOf(format), path);
    return {result.ok, result.message};
}

framework::ExportResult CQuivexView::ExportPicture(framework::ImageFormat format,
                                                   const std::string& path) const {
    return ExportViewImage(*this, format, path);
}

// Lets the user pick the expansion, then redraws even when there is no dialog, no choice or no
// change.
void CQuivexView::OnSweepView() {
    ScopeFields& f = picture_.fields;
    if (runSweepViewDialog_) {
        // Stays empty when the current expansion is not in the table, so the dialog gets no entry
        // to preselect but still receives the factor itself.
        std::optional<int> entry;
        const auto* it = std::find(kExpansionEntries.begin(), kExpansionEntries.end(), f.expansion);
        if (it != kExpansionEntries.end()) {
            entry = static_cast<int>(it - kExpansionEntries.begin());
        }
        const std::optional<int> chosen = runSweepViewDialog_(entry, f.expansion);
        // Only a factor the trace drawing can divide by is taken.
        if (chosen && *chosen != f.expansion && *chosen >= 1 && *chosen <= 100) {
            f.expansion = *chosen;
        }
    }
    UpdateSelf(core::kHintRedraw);
}

} // namespace display
