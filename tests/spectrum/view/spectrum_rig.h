#pragma once
// A spectrum view over a fresh instrument for one test: the view rig both views' tests share
// (support/view_rig.h), the scripted setup dialog, and helpers that fill the sample buffers,
// read what the view drew on a recording surface and render it as a picture.

#include "core/run_state.h"
#include "framework/qt/painter_surface.h"
#include "framework/recording_surface.h"
#include "spectrum/view/spectrum_setup.h"
#include "spectrum/view/wspec_view.h"
#include "spectrum_analyzer.h"
#include "support/view_rig.h"

#include <QImage>
#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace spectrumtest {

using framework::Color;
using framework::DrawnPrimitive;
using framework::Pen;
using framework::PenStyle;
using framework::Point;
using framework::RecordingSurface;

inline constexpr Color kBlue{0, 0, 255};
inline constexpr Color kRed{255, 0, 0};
inline constexpr Color kGreen{0, 255, 0};
inline constexpr Color kWhite{255, 255, 255};
inline constexpr Color kBlack{0, 0, 0};
inline constexpr int kLeft = 60;
inline constexpr int kTop = 60;
// Volts per count of the type-1 test device at 10 V/div: 30000 mV / 500 / 256, exactly.
inline constexpr double kVoltsPerCount = 30000.0 / 500.0 / 256.0;

using SetupScript = std::function<bool(spectrum::SpectrumSetupValues&)>;

struct SpectrumRig : testsupport::ViewRig {
    std::deque<SetupScript> setupScripts;                  // Cancel once empty
    std::vector<spectrum::SpectrumSetupValues> setupCalls; // the values each dialog opened with
    spectrum::SpectrumSetupRunner runSetupDialog = [this](spectrum::SpectrumSetupValues& values) {
        setupCalls.push_back(values);
        if (setupScripts.empty()) {
            return false;
        }
        const SetupScript script = setupScripts.front();
        setupScripts.pop_front();
        return script(values);
    };

    std::unique_ptr<spectrum::CWspecView> view;

    SpectrumRig() {
        live.sweep.sampleIntervalNs = 20000; // nyquist 25 kHz
        live.timeText = "12:34:56";
        live.dateText = "07/08/24";
        view = std::make_unique<spectrum::CWspecView>(live, services, runSetupDialog);
        view->OnInitialUpdate();
    }

    spectrum::SpectrumPicture& picture() { return view->Picture(); }
    spectrum::SpectrumFields& fields() { return view->Picture().fields; }
    spectrum::SpectrumComputation& computation() { return view->Picture().computation; }
    spectrum::SpectrumAnalyzer& analyzer() { return computation().analyzer(); }

    // The setup command with the dialog answering OK after `change`.
    void Setup(const std::function<void(spectrum::SpectrumSetupValues&)>& change) {
        setupScripts.push_back([change](spectrum::SpectrumSetupValues& v) {
            change(v);
            v.averageModeValue = spectrum::AverageModeOf(v.averageChoice, v.averageModeValue);
            return true;
        });
        view->HandleCommand(32774);
    }

    // Channel `ch` of the live document from a function of the sample index.
    template <class F> void Fill(int ch, F f) {
        auto& samples = live.sampleBuffers[static_cast<std::size_t>(ch)];
        for (std::size_t i = 0; i < samples.size(); ++i) {
            samples[i] = static_cast<int16_t>(f(static_cast<int>(i)));
        }
    }
    // amplitude counts × sin(2π cycles i / n + phase), rounded.
    void FillSine(int ch, int n, double cycles, double amplitude, double phase = 0.3) {
        Fill(ch, [=](int i) {
            return std::lround(amplitude * std::sin(2 * std::numbers::pi * cycles * i / n + phase));
        });
    }
    void FillSquare(int ch, int period, int amplitude) {
        Fill(ch, [=](int i) { return (i % period) < period / 2 ? amplitude : -amplitude; });
    }

    // One update drawn on a fresh recording surface, as the view handles it; a hint 0 paints
    // the whole picture on the cleared surface.
    RecordingSurface Update(core::UpdateHint hint) {
        RecordingSurface s;
        picture().PrepareSurface({0, 0});
        const core::UpdateHint handled = picture().BeginUpdate(hint);
        if (handled == core::kHintErase) {
            picture().ScreenCleared();
            picture().Paint(s);
        } else {
            picture().Update(s, handled);
        }
        return s;
    }
    RecordingSurface Paint() {
        RecordingSurface s;
        picture().PrepareSurface({0, 0});
        picture().ScreenCleared();
        picture().Paint(s);
        return s;
    }
    // A sweep as the acquisition cycle reports it: a start, then its completion.
    RecordingSurface Sweep() {
        Update(core::kHintNewSweep);
        return Update(core::kHintSweepComplete);
    }
    // The whole view as a repaint draws it, on a white image of its total size.
    QImage Render() {
        const framework::Size size = picture().TotalSize();
        QImage image(size.width, size.height, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            framework::PainterSurface surface(image);
            picture().PrepareSurface({0, 0});
            picture().ScreenCleared();
            picture().Paint(surface);
        }
        return image;
    }
};

// The polyline segments drawn with exactly this pen, in order.
inline std::vector<DrawnPrimitive> LinesWith(const RecordingSurface& s, const Pen& pen) {
    std::vector<DrawnPrimitive> out;
    for (const DrawnPrimitive& p : s.OfKind(DrawnPrimitive::Kind::Line)) {
        if (p.pen == pen) {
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

// The trace of a solid pen in `colour`: the points of its polyline segments.
inline std::vector<Point> TracePoints(const RecordingSurface& s, Color colour) {
    return PointsOf(LinesWith(s, Pen{PenStyle::Solid, colour, 0}));
}

// The points the view should draw for trace t from the computation's rows: those in the plot
// (on the logarithmic axis, bins below its low end lie left of it).
inline std::vector<Point> ExpectedTrace(const spectrum::SpectrumComputation& c, int t) {
    std::vector<Point> out;
    const auto rows = c.traceRows(t);
    for (std::size_t j = 0; j < rows.size(); ++j) {
        const int x = c.pointColumn(static_cast<int>(j));
        if (x >= 0) {
            out.push_back({kLeft + x, kTop + rows[j]});
        }
    }
    return out;
}

using testsupport::CountLines;

using testsupport::TextAt;

inline bool HasText(const RecordingSurface& s, const std::string& text) {
    const auto texts = s.Texts();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

} // namespace spectrumtest
