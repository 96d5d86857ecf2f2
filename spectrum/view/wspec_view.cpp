#include "spectrum/view/wspec_view.h"

#include "core/program_state.h"
#include "core/quivex_doc.h"
#include "core/run_state.h"
#include "core/setting_operations.h"
#include "spectrum/view/spectrum_commands.h"
#include "spectrum/view/spectrum_setup.h"
#include "spectrum/view/spectrum_setup_dlg.h"
#include "spectrum/view/spectrum_text.h"
#include "spectrum_analyzer.h"

#include <algorithm>

namespace spectrum {

CWspecView::CWspecView(core::CQuivexDoc& document, const SpectrumViewServices& services,
                       QWidget* parent)
    : ScrollingView(document, parent), document_(document), services_(services),
      picture_(document_, services_) {
    SetBackground(kSpectrumBackground);
    SetTotalSize(picture_.TotalSize());
}

CWspecView::~CWspecView() {
    core::ProgramState& state = services_.state;
    if (state.activeDocument == &document_ && !OtherViewOfDocumentHasFocus()) {
        state.activeDocument = nullptr;
    }
}

bool CWspecView::OtherViewOfDocumentHasFocus() const {
    for (framework::View* view : document_.Views()) {
        const auto* widget = dynamic_cast<const QWidget*>(view);
        if (widget != nullptr && widget != this && widget->hasFocus()) {
            return true;
        }
    }
    return false;
}

void CWspecView::OnInitialUpdate() {
    picture_.ViewSetup(SpectrumSettings{});
    SetTotalSize(picture_.TotalSize());
    OnUpdate(document_, core::kHintErase);
}

void CWspecView::OnUpdate(framework::Document&, int hint) {
    picture_.PrepareSurface(ScrollPosition());
    hint = picture_.BeginUpdate(hint);
    if (hint == core::kHintErase) {
        InvalidateErase();
        return;
    }
    const auto surface = WindowSurface();
    picture_.Update(*surface, hint);
}

void CWspecView::UpdateSelf(int hint) {
    OnUpdate(document_, hint);
}

void CWspecView::OnDraw(framework::Surface& surface) {
    // Only a cleared window image is painted here.
    picture_.PrepareSurface(ScrollPosition());
    picture_.ScreenCleared();
    picture_.Paint(surface);
}

void CWspecView::OnChannelSelected() {
    picture_.cursors.ShowSpectrumCursorStatus(0);
    picture_.cursors.ShowSpectrumCursorStatus(1);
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
    switch (commandId) {
    case cmd::kCopyText:
        OnCopyText();
        return true;
    case cmd::kSpectrumSetup:
        OnSpectrumSetup();
        return true;
    case cmd::kPrint:
        OnPrint();
        return true;
    case cmd::kPrintPreview:
        OnPrintPreview();
        return true;
    default:
        return false;
    }
}

void CWspecView::OnCopyText() {
    if (services_.clipboard == nullptr || services_.messages == nullptr) {
        return;
    }
    CopySpectrumText(picture_.computation.analyzer(), picture_.computation.nyquist(),
                     *services_.clipboard, *services_.messages);
}

void CWspecView::OnSpectrumSetup() {
    SpectrumSetupValues values =
        PresetSetupValues(picture_.computation.settings(), picture_.computation.analyzer());
    const int openedChoice = values.averageChoice;
    const bool ok = services_.runSetupDialog ? services_.runSetupDialog(values)
                                             : RunSpectrumSetupDialog(values, this);
    if (!ok) {
        return;
    }
    const SetupResult result = SettingsAfterSetup(picture_.computation.settings(), values);
    core::ProgramState& state = services_.state;
    state.eraseRequested = 1;
    if (result.changed) {
        // Each sweep of the live document must hold a frame of the new size.
        if (state.liveDocument != nullptr && state.activeDocument == state.liveDocument &&
            services_.operations != nullptr) {
            const int entry =
                std::clamp(result.settings.fftLog2 - kMinSizeLog2, 0, kSizeChoices - 1);
            services_.operations->SetRecordLength(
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
    if (&document_ != state.liveDocument) {
        UpdateSelf(core::kHintErase);
        UpdateSelf(core::kHintRedraw);
    }
}

} // namespace spectrum
