/*
 * Holds what the instrument views share: giving up the active document on destruction, refreshing
 * the cursor readouts, and the copy and print commands. HandleCommand routes a command id to its
 * handler, and the handlers pass the services on to the printing and copying functions. Pages are
 * drawn through a callback into PrintViewPage.
 */
#include "display/instrument/instrument_view.h"

#include "core/program_state.h"
#include "core/quivex_doc.h"
#include "core/run_state.h"
#include "display/readout/view_printing.h"
#include "framework/standard_commands.h"

namespace display {

InstrumentView::InstrumentView(core::CQuivexDoc& document, const ViewServices& services,
                               QWidget* parent)
    : ScrollingView(document, parent), document_(document), services_(services) {}

InstrumentView::~InstrumentView() {
    core::ProgramState& state = services_.state;
    // The active document is cleared only if it is this one and no other view of it has the focus;
    // otherwise it is still in use.
    if (state.activeDocument == &document_ && !OtherViewOfDocumentHasFocus()) {
        state.activeDocument = nullptr;
    }
}

bool InstrumentView::OtherViewOfDocumentHasFocus() const {
    for (framework::View* view : document_.Views()) {
        // A document's views are framework::View objects, so the cast finds the widget behind
        // each; one that is not a widget is skipped.
        const auto* widget = dynamic_cast<const QWidget*>(view);
        if (widget != nullptr && widget != this && widget->hasFocus()) {
            return true;
        }
    }
    return false;
}

// Calls OnUpdate directly, so the document's other views are not asked to redraw.
void InstrumentView::UpdateSelf(core::UpdateHint hint) {
    OnUpdate(document_, hint);
}

void InstrumentView::RefreshCursorReadouts() {
    ShowCursorStatus(0);
    ShowCursorStatus(1);
    UpdateSelf(core::kHintRedraw);
}

void InstrumentView::OnChannelSelected() {
    RefreshCursorReadouts();
}

bool InstrumentView::HandleCommand(int commandId) {
    switch (commandId) {
    case framework::cmd::kCopy:
        OnCopyText();
        return true;
    case framework::cmd::kPrint:
        OnPrint();
        return true;
    case framework::cmd::kPrintPreview:
        OnPrintPreview();
        return true;
    default:
        // Tells the caller that the command was not handled here.
        return false;
    }
}

void InstrumentView::OnCopyText() {
    // Copying needs both services; without either one the command does nothing.
    if (services_.clipboard == nullptr || services_.messages == nullptr) {
        return;
    }
    CopyViewText(*services_.clipboard, *services_.messages);
}

void InstrumentView::OnPrint() {
    PrintView(services_.cycle, services_.printing, services_.messages,
              [this](framework::PrintPage& page) { PrintViewPage(page); });
}

void InstrumentView::OnPrintPreview() {
    PreviewView(services_.cycle, services_.printing,
                [this](framework::PrintPage& page) { PrintViewPage(page); });
}

} // namespace display
