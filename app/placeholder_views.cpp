#include "app/placeholder_views.h"

#include "core/program_state.h"
#include "core/quivex_doc.h"
#include "core/run_state.h"
#include "core/units.h"

#include <algorithm>
#include <string>

namespace app {

namespace {
constexpr framework::Color kBlack{0, 0, 0};
constexpr framework::Color kWhite{255, 255, 255};
constexpr framework::Color kGrid{128, 128, 128};
constexpr framework::Color kTraceColours[2] = {{0, 0, 255}, {255, 0, 0}};
} // namespace

ScopePlaceholderView::ScopePlaceholderView(core::CQuivexDoc& document, core::ProgramState& state,
                                           QWidget* parent)
    : ScrollingView(document, parent), doc_(document), state_(state) {
    SetTotalSize({700, 500});
}

void ScopePlaceholderView::OnUpdate(framework::Document&, int hint) {
    switch (hint) {
    case core::kHintNewSamples: {
        auto surface = WindowSurface();
        DrawSampleCount(*surface);
        break;
    }
    case core::kHintNewSweep:
        break;
    default: // erase, sweep complete, redraw: draw everything again
        InvalidateErase();
        break;
    }
}

void ScopePlaceholderView::OnDraw(framework::Surface& surface) {
    const framework::Rect& g = kGraticule;
    surface.SetPen({framework::PenStyle::Solid, kBlack, 0});
    surface.DrawRectangle({g.left, g.top, g.right + 1, g.bottom + 1});
    surface.SetPen({framework::PenStyle::Dot, kGrid, 0});
    for (int x = g.left + 50; x < g.right; x += 50) {
        surface.DrawLine({x, g.top}, {x, g.bottom});
    }
    const int rows = state_.deviceFamily == 0 ? 40 : 24;
    for (int y = g.top + rows; y < g.bottom; y += rows) {
        surface.DrawLine({g.left, y}, {g.right, y});
    }

    // The completed part of the current or last sweep, from the first displayed division.
    const int first = doc_.sweep.location * core::kSamplesPerDivision;
    const int count = std::min(doc_.samplesRead[0], doc_.sweep.recordLength) - first;
    for (int c = 0; c < 2; ++c) {
        const auto& samples = doc_.sampleBuffers[static_cast<std::size_t>(c)];
        if (doc_.channels[static_cast<std::size_t>(c)].mode == 0 || samples.empty()) {
            continue;
        }
        surface.SetPen({framework::PenStyle::Solid, kTraceColours[c], 0});
        const int n = std::min({count, 500, static_cast<int>(samples.size()) - first});
        for (int i = 0; i < n; ++i) {
            const int row = std::clamp(
                state_.SampleToRow(samples[static_cast<std::size_t>(first + i)], g.bottom), g.top,
                g.bottom);
            if (i == 0) {
                surface.MoveTo({g.left + i, row});
            } else {
                surface.LineTo({g.left + i, row});
            }
        }
    }
    DrawSampleCount(surface);
}

void ScopePlaceholderView::DrawSampleCount(framework::Surface& surface) {
    surface.SetFont(framework::StockFont::Fixed);
    surface.SetTextColor(kBlack);
    surface.SetBackgroundColor(kWhite);
    surface.SetTextAlign(framework::HAlign::Left, framework::VAlign::Bottom);
    const bool live = state_.liveDocument == &doc_;
    const std::string text = (live ? state_.statusText : std::string("Log document")) +
                             "  samples " + std::to_string(doc_.samplesRead[0]) + " of " +
                             std::to_string(doc_.sweep.recordLength) + "        ";
    surface.DrawText({kGraticule.left, kGraticule.top - 4}, text);
}

SpectrumPlaceholderView::SpectrumPlaceholderView(core::CQuivexDoc& document, QWidget* parent)
    : ScrollingView(document, parent), doc_(document) {
    SetTotalSize({700, 500});
}

void SpectrumPlaceholderView::OnUpdate(framework::Document&, int hint) {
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
