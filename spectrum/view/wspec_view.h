#pragma once
// CWspecView, the frequency-domain window of a live or replayed document: the power spectrum
// of the selected channel (and optionally its phase) on a linear or logarithmic frequency
// axis, the scale, averaging, band and distortion readouts, the readout panel, and two
// measuring cursors per channel with their block at the right. A completed sweep redraws only
// the trace and the panels on the window image; a repaint rebuilds everything. It takes the
// arrow keys (cursor), blank (Run/Stop), S (single sweep), B, F and P (average, instantaneous,
// peak hold), places cursors with the mouse, and handles Copy Text, Spectrum Setup, Print and
// Print Preview.

#include "framework/qt/scrolling_view.h"
#include "spectrum/view/spectrum_picture.h"
#include "spectrum/view/spectrum_view_services.h"

namespace core {
class CQuivexDoc;
struct ProgramState;
} // namespace core

namespace spectrum {

class CWspecView : public framework::ScrollingView {
    Q_OBJECT

public:
    CWspecView(core::CQuivexDoc& document, const SpectrumViewServices& services,
               QWidget* parent = nullptr);
    // The window is closing: its document stops being the active one unless another of its
    // views has the focus.
    ~CWspecView() override;

    // View setup with the settings of a new spectrum window, then a repaint (hint 0).
    void OnInitialUpdate() override;
    void OnUpdate(framework::Document& document, int hint) override;
    bool HandleCommand(int commandId) override;

    // The user selected the other channel on the control bar while this view is active; the
    // program-wide selection has changed already. Shows that channel's cursor texts, erases
    // the old channel's trace and draws the new one's, and repaints the window.
    void OnChannelSelected();

    // The B, F and P keys and a new sweep rate: this window's averaging mode (1 average, 0
    // instantaneous, -1 peak hold) from a fresh count, and a redraw that shows it.
    void RestartAveraging(int mode);

    core::CQuivexDoc& Document() const { return document_; }
    SpectrumPicture& Picture() { return picture_; }
    const SpectrumFields& Fields() const { return picture_.fields; }
    const SpectrumComputation& Computation() const { return picture_.computation; }

protected:
    void OnDraw(framework::Surface& surface) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void UpdateSelf(int hint);
    void OnCopyText();
    void OnSpectrumSetup();
    void OnPrint();
    void OnPrintPreview();
    bool OtherViewOfDocumentHasFocus() const;

    core::CQuivexDoc& document_;
    SpectrumViewServices services_;
    SpectrumPicture picture_;
};

// A new sweep rate: every spectrum window of the live document restarts its averaging in
// instantaneous mode.
void RestartLiveSpectrumAveraging(const core::ProgramState& state);

} // namespace spectrum
