/*
 * Draws one line of black text on white that names the document, in a scrolling area of fixed
 * size, and repaints it after document updates that do not merely bring sweep data.
 */
#include "app/placeholder_views.h"

#include "core/quivex_doc.h"
#include "core/run_state.h"

namespace app {

namespace {
constexpr framework::Color kBlack{0, 0, 0};
constexpr framework::Color kWhite{255, 255, 255};
} // namespace

SpectrumPlaceholderView::SpectrumPlaceholderView(core::CQuivexDoc& document, QWidget* parent)
    : ScrollingView(document, parent), doc_(document) {
    SetTotalSize({700, 500});
}

void SpectrumPlaceholderView::OnUpdate(framework::Document&, int hint) {
    // The drawn text depends on the title alone, so arriving samples and sweeps need no repaint.
    if (hint != core::kHintNewSamples && hint != core::kHintNewSweep) {
        InvalidateErase();
    }
}

void SpectrumPlaceholderView::OnDraw(framework::Surface& surface) {
    surface.SetFont(framework::StockFont::Proportional);
    surface.SetTextColor(kBlack);
    surface.SetBackgroundColor(kWhite);
    surface.SetTextAlign(framework::HAlign::Left, framework::VAlign::Top);
    surface.DrawText({60, 60}, "Spectrum of " + doc_.Title() + " (display to come)");
}

} // namespace app
