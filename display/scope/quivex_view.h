#pragma once
// CQuivexView, the time-domain window of a live or replayed document: graticule, markers,
// traces or the X-Y figure, the cursors of the selected channel and both panels. During
// acquisition it draws only the new part of each trace on its window image; a repaint
// rebuilds everything from the stored rows. It takes the arrow keys (cursor), blank
// (Run/Stop), S (single sweep) and Y (X-Y mode), places cursors with the mouse, and handles
// Copy Text, Sweep View, Print and Print Preview.

#include "display/scope/scope_picture.h"
#include "display/scope/scope_view_services.h"
#include "framework/qt/scrolling_view.h"

namespace core {
class CQuivexDoc;
}

namespace display {

class CQuivexView : public framework::ScrollingView {
    Q_OBJECT

public:
    CQuivexView(core::CQuivexDoc& document, const ScopeViewServices& services,
                QWidget* parent = nullptr);
    // The window is closing: its document stops being the active one unless another of its
    // views has the focus.
    ~CQuivexView() override;

    void OnInitialUpdate() override;
    void OnUpdate(framework::Document& document, int hint) override;
    bool HandleCommand(int commandId) override;

    // Both cursor status texts and a redraw of cursors and panels: after the focus came here,
    // and when the user selects the other channel while this view is active.
    void RefreshCursorReadouts();

    core::CQuivexDoc& Document() const { return document_; }
    ScopePicture& Picture() { return picture_; }
    const ScopeFields& Fields() const { return picture_.fields; }

protected:
    void OnDraw(framework::Surface& surface) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void UpdateSelf(int hint);
    void ToggleXYMode();
    void OnSweepView();
    void OnCopyText();
    void OnPrint();
    void OnPrintPreview();
    bool OtherViewOfDocumentHasFocus() const;

    core::CQuivexDoc& document_;
    ScopeViewServices services_;
    ScopePicture picture_;
};

} // namespace display
