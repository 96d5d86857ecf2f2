#pragma once
// CQuivexView, the time-domain window of a live or replayed document: graticule, markers,
// traces or the X-Y figure, the cursors of the selected channel and both panels. During
// acquisition it draws only the new part of each trace on its window image; a repaint
// rebuilds everything from the stored rows. Besides the keys of every instrument view it takes
// Y (X-Y mode), and it handles Sweep View; File > Export writes its sweep as CSV, WAV or a
// sigrok session.

#include "display/instrument/instrument_view.h"
#include "display/scope/scope_picture.h"

#include <functional>
#include <optional>

namespace core {
class CQuivexDoc;
}

namespace display {

// Runs the Sweep View dialog: preset to list entry `listIndex` (nullopt: the dialog's own
// default entry) with expansion value `expansion`. Returns the dialog's expansion after OK,
// nullopt after Cancel.
using SweepViewDialogRunner =
    std::function<std::optional<int>(std::optional<int> listIndex, int expansion)>;

class CQuivexView : public InstrumentView {
    Q_OBJECT

public:
    CQuivexView(core::CQuivexDoc& document, const ViewServices& services,
                SweepViewDialogRunner runSweepViewDialog = {}, QWidget* parent = nullptr);

    void OnInitialUpdate() override;
    void OnUpdate(framework::Document& document, int hint) override;
    bool HandleCommand(int commandId) override;

    std::span<const DataFormat> ExportDataFormats() const override;
    framework::ExportResult ExportData(DataFormat format, const std::string& path) const override;
    framework::ExportResult ExportPicture(framework::ImageFormat format,
                                          const std::string& path) const override;

    ScopePicture& Picture() { return picture_; }
    const ScopeFields& Fields() const { return picture_.fields; }

protected:
    void OnDraw(framework::Surface& surface) override;
    bool MoveActiveCursor(ArrowKey key) override;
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
    void ToggleXYMode();
    void OnSweepView();

    SweepViewDialogRunner runSweepViewDialog_;
    ScopePicture picture_;
};

} // namespace display
