#pragma once
// Every text of the spectrum view: the frequency at both ends of the axis (D.C. at the left
// of the linear one), the dB label, the averaging mode and the scale values at the left, the
// readout panel above and below the plot, the side panel (averaging count, band and distortion
// readouts) and the cursor block at the right. Texts are drawn opaque at fixed places; their blanks
// overwrite longer old texts.

#include "spectrum/compute/spectrum_computation.h"
#include "spectrum/view/spectrum_fields.h"

#include <string>

namespace core {
class CQuivexDoc;
}

namespace display {
struct ViewServices;
}

namespace spectrum {

class SpectrumLabels {
public:
    SpectrumLabels(const SpectrumFields& fields, SpectrumComputation& computation,
                   const core::CQuivexDoc& document, const display::ViewServices& services);

    // All texts of the window; the axis limits are brought up to date first.
    void DrawSpectrumLabels(framework::Surface& surface);
    // Averaging count, band and distortion readouts. Leaves the proportional font selected.
    void DrawSidePanel(framework::Surface& surface);

    // The texts themselves.
    // A frequency at an end of the axis: "%7.3f Hz      ", KHz or MHz.
    static std::string FrequencyLabelText(float hz);
    static std::string AverageModeText(int averageMode);
    // The top of the scale: " %7.3f  " in dB; in mW the decade, short enough for the margin.
    static std::string ScaleTopText(float top, bool db);
    static std::string ScaleBottomText(float bottom);
    static std::string AverageCountText(int averageMode, int averageCount);

private:
    void DrawCursorBlock(framework::Surface& surface, int lineHeight);

    const SpectrumFields& fields_;
    SpectrumComputation& computation_;
    const core::CQuivexDoc& document_;
    const display::ViewServices& services_;
};

} // namespace spectrum
