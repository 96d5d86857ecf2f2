/*
 * Connects the spectrum picture to its window: updates, painting, commands, cursor calls, copying,
 * printing and export are handed on to picture_ or to helper functions. Document hints pass
 * through OnUpdate, which draws at once on the window surface or, for an erase, invalidates the
 * window so that OnDraw repaints it whole. The fields inside picture_ are shared state: the cursor
 * and focus methods here work on the same ones as the mouse and focus handlers.
 */
#include "spectrum/view/wspec_view.h"

#include "core/program_state.h"
#include "core/quivex_doc.h"
#include "core/run_state.h"
#include "core/setting_operations.h"
#include "spectrum/view/spectrum_commands.h"
#include "spectrum/view/spectrum_export.h"
#include "spectrum/view/spectrum_setup.h"
#include "spectrum/view/spectrum_setup_dlg.h"
#include "spectrum/view/spectrum_text.h"
#include "spectrum_analyzer.h"

#include <algorithm>
#include <array>

namespace spectrum {

CWspecView::CWspecView(core::CQuivexDoc& document, const display::ViewServices& services,
                       SpectrumSetupRunner runSetupDialog, QWidget* parent)
    : InstrumentView(document, services, parent), runSetupDialog_(std::move(runSetupDialog)),
      picture_(document, Services()) {
    SetBackground(kSpectrumBackground);
    // The scroll size has to follow the picture's layout, so it is set again after each ViewSetup
    // call.
    SetTotalSize(picture_.TotalSize());
}

void CWspecView::OnInitialUpdate() {
    // The default settings' layout must be in place before the erase update leads to a paint.
    picture_.ViewSetup(SpectrumSettings{});
    SetTotalSize(picture_.TotalSize());
    OnUpdate(Document(), core::kHintErase);
}

void CWspecView::OnUpdate(framework::Document&, int documentHint) {
    picture_.PrepareSurface(ScrollPosition());
    // The hint that comes back can differ from the one passed in: a pending full redraw turns a
    // sweep hint into 4. The code below must therefore test the returned hint, not documentHint.
    const core::UpdateHint hint = picture_.BeginUpdate(static_cast<core::UpdateHint>(documentHint));
    if (hint == core::kHintErase) {
        InvalidateErase();
        return;
    }
    const auto surface = WindowSurface();
    picture_.Update(*surface, hint);
}

void CWspecView::OnDraw(framework::Surface& surface) {
    // Only a cleared window image is painted here.
    picture_.PrepareSurface(ScrollPosition());
    // Has to come before Paint: the window no longer shows what the drawing remembers, so there is
    // nothing left to erase.
    picture_.ScreenCleared();
    picture_.Paint(surface);
}

void CWspecView::OnChannelSelected() {
    ShowCursorStatus(0);
    ShowCursorStatus(1);
    // The first redraw erases the trace of the channel switched away from.
    UpdateSelf(core::kHintRedraw);
    UpdateSelf(core::kHintRedraw);
    InvalidateErase();
}

void RestartLiveSpectrumAveraging(const core::ProgramState& state) {
    if (state.liveDocument == nullptr) {
        return;
    }
    for (framework::View* view : state.liveDocument->Views()) {
        // The cast skips the document's other kinds of view; mode 0 puts its spectrum views back
        // to instantaneous.
        if (auto* spectrumView = dynamic_cast<CWspecView*>(view)) {
            spectrumView->RestartAveraging(0);
        }
    }
}

void CWspecView::RestartAveraging(int mode) {
    picture_.computation.restartAveraging(mode);
    UpdateSelf(core::kHintRedraw);
}

bool CWspecView::HandleCommand(int commandId) {
    if (commandId == cmd::kSpectrumSetup) {
        OnSpectrumSetup();
        return true;
    }
    return InstrumentView::HandleCommand(commandId);
}

bool CWspecView::MoveActiveCursor(display::ArrowKey key) {
    // Moves without redrawing, unlike the arrow branch of keyPressEvent; the redraw is left to the
    // caller.
    return picture_.cursors.MoveActiveCursor(key);
}

bool CWspecView::HandleViewKey(char16_t key) {
    switch (key) {
    case u'B':
    case u'b':
        RestartAveraging(1);
        return true;
    case u'F':
    case u'f':
        RestartAveraging(0);
        return true;
    case u'P':
    case u'p':
        RestartAveraging(-1);
        return true;
    default:
        return false;
    }
}

framework::Point CWspecView::PlotOrigin() const {
    return {picture_.fields.plotRect.left, picture_.fields.plotRect.top};
}

// Here pixel is relative to the plot's top left corner, as in mousePressEvent, and scrollOffset is
// the negated scroll position. Nothing is redrawn.
void CWspecView::PlaceCursor(int k, framework::Point scrollOffset, framework::Point pixel) {
    SpectrumFields& f = picture_.fields;
    f.activeCursor = static_cast<int16_t>(k);
    f.scrollOffset = scrollOffset;
    picture_.cursors.PlaceSpectrumCursor(k, pixel.x, pixel.y);
    picture_.cursors.ShowSpectrumCursorStatus(k);
}

void CWspecView::ShowCursorStatus(int k) {
    picture_.cursors.ShowSpectrumCursorStatus(k);
}

// Reads and clears in one call, so one loss of focus is reported once.
bool CWspecView::TakeFocusLost() {
    const bool lost = picture_.fields.focusLost != 0;
    picture_.fields.focusLost = 0;
    return lost;
}

void CWspecView::MarkFocusLost() {
    picture_.fields.focusLost = 1;
}

void CWspecView::CopyViewText(framework::ClipboardText& clipboard,
                              framework::MessageBox& messages) {
    CopySpectrumText(picture_.computation.analyzer(), picture_.computation.nyquist(), clipboard,
                     messages);
}

void CWspecView::PrintViewPage(framework::PrintPage& page) {
    picture_.PrintPage(page);
}

std::span<const display::DataFormat> CWspecView::ExportDataFormats() const {
    // Needs static storage, since the returned span still refers to the array after the call ends.
    static constexpr std::array<display::DataFormat, 1> formats{display::DataFormat::Csv};
    return formats;
}

framework::ExportResult CWspecView::ExportData(display::DataFormat, const std::string& path) const {
    return ExportSpectrumCsv(*this, path);
}

framework::ExportResult CWspecView::ExportPicture(framework::ImageFormat format,
                                                  const std::string& path) const {
    return ExportSpectrumImage(*this, format, path);
}

void CWspecView::OnSpectrumSetup() {
    SpectrumSetupValues values =
        PresetSetupValues(picture_.computation.settings(), picture_.computation.analyzer());
    // Kept because the dialog overwrites values. The averaging mode is not part of the settings,
    // so result.changed alone would miss a new choice.
    const int openedChoice = values.averageChoice;
    const bool ok =
        runSetupDialog_ ? runSetupDialog_(values) : RunSpectrumSetupDialog(values, this);
    if (!ok) {
        return;
    }
    const SetupResult result = SettingsAfterSetup(picture_.computation.settings(), values);
    core::ProgramState& state = Services().state;
    state.eraseRequested = 1;
    if (result.changed) {
        // Each sweep of the live document must hold a frame of the new size.
        if (state.liveDocument != nullptr && state.activeDocument == state.liveDocument &&
            Services().operations != nullptr) {
            // An fftLog2 of 10 gives entry 2 and 1050 samples per sweep, enough for a 1024-point
            // frame. The clamp keeps the index inside the table for a size outside 256 to 8192.
            const int entry =
                std::clamp(result.settings.fftLog2 - kMinSizeLog2, 0, kSizeChoices - 1);
            Services().operations->SetRecordLength(
                state.liveDocument->sweep, kRecordLengthForSize[static_cast<std::size_t>(entry)]);
        }
        picture_.ViewSetup(result.settings);
        SetTotalSize(picture_.TotalSize());
    }
    // After the rebuild, which restarts averaging: the mode shown at OK holds from a fresh
    // count, whether it is a new choice or the one left as it was.
    if (result.changed || values.averageChoice != openedChoice) {
        picture_.computation.restartAveraging(values.averageModeValue);
    }
    // The erase request repaints only the live document's views: any other document's view
    // repaints itself with the new settings.
    if (&Document() != state.liveDocument) {
        // The erase hint only invalidates the window; the redraw hint after it reaches the
        // picture's Update, so both are sent, in this order.
        UpdateSelf(core::kHintErase);
        UpdateSelf(core::kHintRedraw);
    }
}

} // namespace spectrum
