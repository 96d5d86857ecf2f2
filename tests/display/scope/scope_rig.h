#pragma once
// A scope view over a fresh instrument for one test: the view rig both views' tests share
// (support/view_rig.h), the scripted Sweep View dialog, and helpers that read what the view
// drew on a recording surface.

#include "display/scope/quivex_view.h"
#include "framework/recording_surface.h"
#include "support/view_rig.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace scopetest {

using framework::Color;
using framework::DrawnPrimitive;
using framework::Pen;
using framework::PenStyle;
using framework::Point;
using framework::RecordingSurface;

inline constexpr Color kBlue{0, 0, 255};
inline constexpr Color kRed{255, 0, 0};
inline constexpr Color kWhite{255, 255, 255};
inline constexpr Color kBlackColour{0, 0, 0};
inline constexpr int kLeft = 60;
inline constexpr int kTop = 60;

// The graticule row of a sample on a type-1 device at vertical position `position`, clamped:
// a zero sample 120 rows above the bottom, 120 rows either way for full scale.
inline int Row(int sample, int position) {
    return std::clamp(240 - position - (sample + 128) * 120 / 128, 0, 240);
}

struct ScopeRig : testsupport::ViewRig {
    std::deque<std::optional<int>> dialogAnswers; // Sweep View: OK with a value, or Cancel
    std::vector<std::pair<std::optional<int>, int>> dialogCalls;
    display::SweepViewDialogRunner runSweepViewDialog = [this](std::optional<int> entry,
                                                               int expansion) {
        dialogCalls.emplace_back(entry, expansion);
        std::optional<int> answer;
        if (!dialogAnswers.empty()) {
            answer = dialogAnswers.front();
            dialogAnswers.pop_front();
        }
        return answer;
    };

    std::unique_ptr<display::CQuivexView> view;

    ScopeRig() {
        live.timeText = "12:34:56";
        live.dateText = "07/08/24";
        view = std::make_unique<display::CQuivexView>(live, services, runSweepViewDialog);
    }

    // A new view with the services as they are now.
    void Rebuild() {
        view.reset();
        view = std::make_unique<display::CQuivexView>(live, services, runSweepViewDialog);
    }

    display::ScopePicture& picture() { return view->Picture(); }
    display::ScopeFields& fields() { return view->Picture().fields; }

    // Fills both channels with functions of the sample index.
    template <class F0, class F1> void Fill(F0 ch0, F1 ch1) {
        for (std::size_t i = 0; i < live.sampleBuffers[0].size(); ++i) {
            live.sampleBuffers[0][i] = static_cast<int16_t>(ch0(static_cast<int>(i)));
            live.sampleBuffers[1][i] = static_cast<int16_t>(ch1(static_cast<int>(i)));
        }
    }
    // A saw on channel 1 and a slower falling saw on channel 2.
    void FillRamps() {
        Fill([](int i) { return i % 64 - 32; }, [](int i) { return 40 - i % 80; });
    }

    // One update drawn on a fresh recording surface.
    RecordingSurface Update(core::UpdateHint hint) {
        RecordingSurface s;
        picture().PrepareSurface({0, 0});
        picture().Update(s, hint);
        return s;
    }
    RecordingSurface Paint() {
        RecordingSurface s;
        picture().PrepareSurface({0, 0});
        picture().Paint(s);
        return s;
    }
    // A sweep start, then `samples` samples read.
    RecordingSurface SweepTo(int samples) {
        live.samplesRead = {samples, samples};
        return Update(core::kHintNewSamples);
    }
};

// Lines drawn with a solid pen of `colour` between neighbouring sample columns `step` apart:
// the segments of a trace (markers and cursor lines never look like that).
inline std::vector<DrawnPrimitive> TraceSegments(const RecordingSurface& s, Color colour,
                                                 int step = 1) {
    std::vector<DrawnPrimitive> out;
    for (const DrawnPrimitive& p : s.OfKind(DrawnPrimitive::Kind::Line)) {
        if (p.pen.color == colour && p.pen.style == PenStyle::Solid && p.to.x - p.from.x == step &&
            p.from.x >= kLeft && p.to.x <= kLeft + 500) {
            out.push_back(p);
        }
    }
    return out;
}

// The points of consecutive segments, from the first start to the last end.
inline std::vector<Point> PointsOf(const std::vector<DrawnPrimitive>& segments) {
    std::vector<Point> out;
    for (const DrawnPrimitive& p : segments) {
        if (out.empty() || !(out.back() == p.from)) {
            out.push_back(p.from);
        }
        out.push_back(p.to);
    }
    return out;
}

using testsupport::CountLines;

using testsupport::TextAt;

} // namespace scopetest
