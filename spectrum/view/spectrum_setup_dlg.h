#pragma once
// The Spectrum Setup dialog: transform size, window, vertical range, dB or mW, linear or
// logarithmic axis, phase display and averaging mode. It only holds values: its members are
// SpectrumSetupValues, which the view's setup command presets and applies after OK. A list's
// selection reaches its member when the user makes it (with the opened list, or the keys or the
// wheel on the closed one), not through the data exchange.

#include "framework/dialogs/template_dialog.h"
#include "spectrum/view/spectrum_setup.h"

namespace spectrum {

class CSpectrumSetupDlg : public framework::dialogs::TemplateDialog, public SpectrumSetupValues {
public:
    static constexpr int kSizeList = 101;
    static constexpr int kWindowList = 112;
    static constexpr int kRangeList = 118;
    static constexpr int kDbCheck = 148;
    static constexpr int kLogCheck = 149;
    static constexpr int kPhaseCheck = 151;
    static constexpr int kInstantRadio = 1002;
    static constexpr int kAverageRadio = 1003;
    static constexpr int kPeakRadio = 150;

    explicit CSpectrumSetupDlg(QWidget* parent = nullptr);

protected:
    void Opening() override;
    void OnOk() override;
};

// Runs the dialog modally over `parent` with `values` preset; after OK the values are the
// dialog's. Returns true after OK.
bool RunSpectrumSetupDialog(SpectrumSetupValues& values, QWidget* parent);

} // namespace spectrum
