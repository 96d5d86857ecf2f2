#pragma once
// CWspecView, the frequency-domain window of a live or replayed document: the power spectrum
// of the selected channel (and optionally its phase) on a linear or logarithmic frequency
// axis, the scale, averaging, band and distortion readouts, the readout panel, and two
// measuring cursors per channel with their block at the right. A completed sweep redraws only
// the trace and the panels on the window image; a repaint rebuilds everything. Besides the keys
// of every instrument view it takes B, F and P (average, instantaneous, peak hold), and it
// handles Spectrum Setup; File > Export writes its spectrum as CSV.

#include "display/instrument/instrument_view.h"
#include "spectrum/view/spectrum_picture.h"

#include <functional>

namespace core {
class CQuivexDoc;
struct ProgramState;
} // namespace core

namespace spectrum {

struct SpectrumSetupValues;

// Runs the Spectrum Setup dialog on `values`, which the view has preset. Returns true after
// OK, with the values as the dialog left them; false after Cancel.
using SpectrumSetupRunner = std::function<bool(SpectrumSetupValues& values)>;

class CWspecView : public display::InstrumentView {
    Q_OBJECT

public:
    // An empty `runSetupDialog`: the view runs CSpectrumSetupDlg itself, modal over its window.
    CWspecView(core::CQuivexDoc& document, const display::ViewServices& services,
               SpectrumSetupRunner runSetupDialog = {}, QWidget* parent = nullptr);

    // View setup with the settings of a new spectrum window, then a repaint (hint 0).
    void OnInitialUpdate() override;
    void OnUpdate(framework::Document& document, int hint) override;
    bool HandleCommand(int commandId) override;

    // Shows that channel's cursor texts, erases the old channel's trace and draws the new
    // one's, and repaints the window.
    void OnChannelSelected() override;

    // The B, F and P keys and a new sweep rate: this window's averaging mode (1 average, 0
    // instantaneous, -1 peak hold) from a fresh count, and a redraw that shows it.
    void RestartAveraging(int mode);

    std::span<const display::DataFormat> ExportDataFormats() const override;
    framework::ExportResult ExportData(display::DataFormat format,
                                       const std::string& path) const override;
    framework::ExportResult ExportPicture(framework::ImageFormat format,
                                          const std::string& path) const override;

    SpectrumPicture& Picture() { return picture_; }
    const SpectrumFields& Fields() const { return picture_.fields; }
    const SpectrumComputation& Computation() const { return picture_.computation; }

protected:
    void OnDraw(framework::Surface& surface) override;
    bool MoveActiveCursor(display::ArrowKey key) override;
    bool HandleViewKey(char16_t key) override;
    framework::Point PlotOrigin() const override;
    void PlaceCursor(int k, framework::Point scrollOffset, framework::Point pixel) override;
    void ShowCursorStatus(int k) override;
    bool TakeFocusLost() override;
    void MarkFocusLost() override;
    void CopyViewText(framework::ClipboardText& clipboard,
                      framework::MessageBox& messages) override;
    void PrintViewPage(framework::PrintPage& page) override;

private:
    void OnSpectrumSetup();

    SpectrumSetupRunner runSetupDialog_;
    SpectrumPicture picture_;
};

// A new sweep rate: every spectrum window of the live document restarts its averaging in
// instantaneous mode.
void RestartLiveSpectrumAveraging(const core::ProgramState& state);

} // namespace spectrum
