#pragma once
// InstrumentView, what the scope and spectrum windows share over ScrollingView: the arrow keys
// move the active cursor; blank and S run the acquisition cycle (Run/Stop, single sweep); the
// left and right buttons place cursor 1 and 2 through the view's plot origin; focus in
// refreshes the cursor readouts (the frame's slot makes the document the active one) and
// closing hands the active document back; Copy Text, Print and Print Preview give the view's
// own text and page; File > Export writes its data or picture. The window layer talks to views
// only through this class.

#include "core/run_state.h"
#include "display/instrument/arrow_key.h"
#include "display/instrument/view_services.h"
#include "framework/qt/picture_file.h"
#include "framework/qt/scrolling_view.h"

#include <span>
#include <string>

namespace core {
class CQuivexDoc;
}

namespace framework {
class ClipboardText;
class MessageBox;
struct PrintPage;
} // namespace framework

namespace display {

// The formats a view writes its values in.
enum class DataFormat { Csv, Wav, Sigrok };

class InstrumentView : public framework::ScrollingView {
    Q_OBJECT

public:
    InstrumentView(core::CQuivexDoc& document, const ViewServices& services, QWidget* parent);
    // The window is closing: its document stops being the active one unless another of its
    // views has the focus.
    ~InstrumentView() override;

    // Copy Text, Print and Print Preview; false for a command the view does not handle.
    bool HandleCommand(int commandId) override;

    // Both cursor status texts and a redraw of cursors and panels: after the focus came here.
    void RefreshCursorReadouts();
    // The user selected the other channel on the control bar while this view is active; the
    // program-wide selection has changed already.
    virtual void OnChannelSelected();

    // File > Export: the formats the view's values are written in, and the writers.
    virtual std::span<const DataFormat> ExportDataFormats() const = 0;
    virtual framework::ExportResult ExportData(DataFormat format,
                                               const std::string& path) const = 0;
    virtual framework::ExportResult ExportPicture(framework::ImageFormat format,
                                                  const std::string& path) const = 0;

    core::CQuivexDoc& Document() const { return document_; }

protected:
    void UpdateSelf(core::UpdateHint hint);

    // The active cursor one step; false when the key does not move it.
    virtual bool MoveActiveCursor(ArrowKey key) = 0;
    // A character key of the view's own (blank and S are taken already); false: not its key.
    virtual bool HandleViewKey(char16_t key) = 0;
    // The top-left of the plot in the unscrolled picture, where cursor pixels count from.
    virtual framework::Point PlotOrigin() const = 0;
    // Cursor k (0 or 1) made active and placed at `pixel` from the plot origin, with the
    // picture scrolled by `scrollOffset`; its status texts shown.
    virtual void PlaceCursor(int k, framework::Point scrollOffset, framework::Point pixel) = 0;
    // The time and value texts of cursor k in the status panes.
    virtual void ShowCursorStatus(int k) = 0;
    // Whether the focus went away since the last click, and the mark that it did.
    virtual bool TakeFocusLost() = 0;
    virtual void MarkFocusLost() = 0;
    // Copy Text and the printed page.
    virtual void CopyViewText(framework::ClipboardText& clipboard,
                              framework::MessageBox& messages) = 0;
    virtual void PrintViewPage(framework::PrintPage& page) = 0;

    const ViewServices& Services() const { return services_; }

    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool OtherViewOfDocumentHasFocus() const;
    void OnCopyText();
    void OnPrint();
    void OnPrintPreview();

    core::CQuivexDoc& document_;
    ViewServices services_;
};

} // namespace display
