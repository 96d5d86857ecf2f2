#include "display/scope/quivex_view.h"

#include "core/program_state.h"
#include "core/quivex_doc.h"
#include "core/run_state.h"
#include "display/readout/sweep_text.h"
#include "display/scope/scope_commands.h"

#include <algorithm>

namespace display {

CQuivexView::CQuivexView(core::CQuivexDoc& document, const ScopeViewServices& services,
                         QWidget* parent)
    : ScrollingView(document, parent), document_(document), services_(services),
      picture_(document_, services_) {
    SetBackground(kScopeBackground);
    SetTotalSize(kScopeTotalSize);
}

CQuivexView::~CQuivexView() {
    core::ProgramState& state = services_.state;
    if (state.activeDocument == &document_ && !OtherViewOfDocumentHasFocus()) {
        state.activeDocument = nullptr;
    }
}

bool CQuivexView::OtherViewOfDocumentHasFocus() const {
    for (framework::View* view : document_.Views()) {
        const auto* widget = dynamic_cast<const QWidget*>(view);
        if (widget != nullptr && widget != this && widget->hasFocus()) {
            return true;
        }
    }
    return false;
}

void CQuivexView::OnInitialUpdate() {
    SetTotalSize(kScopeTotalSize);
    OnUpdate(document_, core::kHintErase);
}

void CQuivexView::OnUpdate(framework::Document&, int hint) {
    picture_.PrepareSurface(ScrollPosition());
    if (hint == core::kHintErase) {
        picture_.Erase();
        InvalidateErase();
        return;
    }
    const auto surface = WindowSurface();
    picture_.Update(*surface, hint);
}

void CQuivexView::UpdateSelf(int hint) {
    OnUpdate(document_, hint);
}

void CQuivexView::OnDraw(framework::Surface& surface) {
    picture_.PrepareSurface(ScrollPosition());
    picture_.Paint(surface);
}

void CQuivexView::RefreshCursorReadouts() {
    picture_.cursors.ShowCursorStatus(0);
    picture_.cursors.ShowCursorStatus(1);
    UpdateSelf(core::kHintRedraw);
}

void CQuivexView::ToggleXYMode() {
    picture_.ToggleXYMode();
    InvalidateErase();
}

bool CQuivexView::HandleCommand(int commandId) {
    switch (commandId) {
    case cmd::kCopyText:
        OnCopyText();
        return true;
    case cmd::kSweepView:
        OnSweepView();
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

void CQuivexView::OnCopyText() {
    if (services_.clipboard == nullptr || services_.messages == nullptr) {
        return;
    }
    CopySweepText(document_, *services_.clipboard, *services_.messages);
}

void CQuivexView::OnSweepView() {
    ScopeFields& f = picture_.fields;
    if (services_.runSweepViewDialog) {
        std::optional<int> entry;
        const auto* it = std::find(kExpansionEntries.begin(), kExpansionEntries.end(), f.expansion);
        if (it != kExpansionEntries.end()) {
            entry = static_cast<int>(it - kExpansionEntries.begin());
        }
        const std::optional<int> chosen = services_.runSweepViewDialog(entry, f.expansion);
        // Only a factor the trace drawing can divide by is taken.
        if (chosen && *chosen != f.expansion && *chosen >= 1 && *chosen <= 100) {
            f.expansion = *chosen;
        }
    }
    UpdateSelf(core::kHintRedraw);
}

} // namespace display
