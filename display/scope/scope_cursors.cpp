/*
 * Turns graticule pixels into cursor times and volts and writes those as text. A given pixel and
 * an arrow key both end in SetCursorFromPixel, which lets CursorPair decide about each part and
 * then stores the measured value in ScopeFields. The status and panel texts are made from these
 * stored values, while a pixel of -1 marks a part as not set, whatever value is stored for it. A
 * change of the time or voltage scale does not touch the stored values, so RecomputeCursors has to
 * run before the texts are right again.
 */
#include "display/scope/scope_cursors.h"

#include "core/program_state.h"
#include "core/quivex_doc.h"
#include "display/instrument/view_services.h"
#include "display/readout/formatters.h"
#include "display/readout/readout_panel.h"
#include "display/readout/text_field.h"
#include "display/scope/cursor_values.h"
#include "framework/fixed_text.h"

#include <cmath>
#include <optional>

namespace display {

namespace {
constexpr int kDeadBand = 20;
constexpr int kLastColumn = 499;
// Row 240 is the bottom line of the graticule, so rows count from 0 to 240, while the columns end
// at 499.
constexpr int kLastRow = 240;
const std::string kBlankValue(12, ' ');

// `before`, then "%<width>.3f" of `value`, then `after`, with a decimal point whatever the
// locale.
std::string NumberText(std::string_view before, double value, int width, std::string_view after) {
    // The 32 extra characters must hold `before` and `after` together; the longest pair used here
    // is six blanks and a unit of five characters.
    char text[framework::kMaxFixedChars + 32];
    char* end = framework::AppendText(text, before);
    end = framework::AppendFixed(end, value, width, 3);
    end = framework::AppendText(end, after);
    return std::string(text, end);
}

// The time-window texts: the thresholds of FormatTime, with the blanks in front for the
// right-aligned end time.
std::string EndTimeText(float seconds) {
    const double t = seconds;
    // The unit is chosen on the unscaled seconds: 0.0025 is below 1 but not below 0.001, so it
    // prints as 2.500 mSec, padded to seven characters behind the six blanks.
    if (t >= 1.0) {
        return NumberText("      ", t, 7, " Sec");
    }
    if (t >= 0.001) {
        return NumberText("      ", t * 1000.0, 7, " mSec");
    }
    return NumberText("      ", t * 1000000.0, 7, " uSec");
}
} // namespace

ScopeCursors::ScopeCursors(ScopeFields& fields, const core::CQuivexDoc& document,
                           const ViewServices& services)
    : fields_(fields), document_(document), services_(services) {}

int ScopeCursors::SelectedChannel() const {
    return services_.state.selectedChannel == 0 ? 0 : 1;
}

void ScopeCursors::SetCursorFromPixel(int k, int px, int py) {
    // The view's own document: it is the active one while the view has the focus, and an
    // update of a view without the focus must not measure with another document's settings.
    const auto s = static_cast<std::size_t>(SelectedChannel());
    const auto kk = static_cast<std::size_t>(k);
    // Column and row are judged separately, so one call can set the voltage and remove the time. A
    // part that is neither set nor removed keeps its stored value.
    const CursorPair::Placement placed = Pair(s).Place(k, {px, py});
    if (placed.x == PartPlacement::Set) {
        fields_.cursorTimes[s][kk] =
            CursorTime(document_.sweep, px, fields_.expansion, fields_.startSample);
    } else if (placed.x == PartPlacement::Removed) {
        // Zero only clears the old number. It cannot mark the part as unset, because 0 s is also a
        // valid time.
        fields_.cursorTimes[s][kk] = 0;
    }
    if (placed.y == PartPlacement::Set) {
        fields_.cursorVolts[s][kk] = CursorVoltage(document_.channels[s], py);
    } else if (placed.y == PartPlacement::Removed) {
        fields_.cursorVolts[s][kk] = 0;
    }
}

// Place and Moved both start from this pair, so a pixel and an arrow key meet the same limits.
CursorPair ScopeCursors::Pair(std::size_t channel) const {
    // The graticule's columns and rows with a 20-unit dead band around them; the right one
    // starts past the column after the last.
    return {fields_.cursorPixels[channel],
            {kLastColumn, kDeadBand, kDeadBand + 1, kLastColumn},
            {kLastRow, kDeadBand, kDeadBand, kLastRow}};
}

void ScopeCursors::RecomputeCursors() {
    const int selected = SelectedChannel();
    const auto& pixels = fields_.cursorPixels[static_cast<std::size_t>(selected)];
    // An unset part goes through as pixel -1, which is one unit outside the graticule and so in
    // the dead band: it is kept unset instead of being measured.
    for (int k = 0; k < 2; ++k) {
        SetCursorFromPixel(k, pixels[static_cast<std::size_t>(CursorX(k))],
                           pixels[static_cast<std::size_t>(CursorY(k))]);
    }
    // The other channel's X parts keep their times: their pixels belong to the window they
    // were last drawn in.
    const auto other = static_cast<std::size_t>(1 - selected);
    for (int k = 0; k < 2; ++k) {
        const int py = fields_.cursorPixels[other][static_cast<std::size_t>(CursorY(k))];
        // An unset row is -1 and has nothing to measure. A set row can be measured in whatever
        // time window is shown, since its voltage comes from the channel's settings and the row
        // alone.
        if (py >= 0) {
            fields_.cursorVolts[other][static_cast<std::size_t>(k)] =
                CursorVoltage(document_.channels[other], py);
        }
    }
}

std::string ScopeCursors::TimeStatusText(int k) const {
    const auto s = static_cast<std::size_t>(SelectedChannel());
    if (fields_.cursorPixels[s][static_cast<std::size_t>(CursorX(k))] == -1) {
        return k == 0 ? "X - Cursor 1" : "X - Cursor 2";
    }
    const double t = fields_.cursorTimes[s][static_cast<std::size_t>(k)];
    // The magnitude picks the unit, so negative times scale like positive ones: -0.0025 s fails
    // this test, passes the next and prints as -2.500 mS in a field of eight.
    if (std::fabs(t) >= 1.0) {
        return NumberText("", t, 8, " S");
    }
    if (std::fabs(t) >= 0.001) {
        return NumberText("", t * 1000.0, 8, " mS");
    }
    return NumberText("", t * 1000000.0, 8, " uS");
}

std::string ScopeCursors::VoltageStatusText(int k) const {
    const auto s = static_cast<std::size_t>(SelectedChannel());
    if (fields_.cursorPixels[s][static_cast<std::size_t>(CursorY(k))] == -1) {
        return k == 0 ? "Y - Cursor 1" : "Y - Cursor 2";
    }
    const double v = fields_.cursorVolts[s][static_cast<std::size_t>(k)];
    // 1500 V prints as 1.500 kV and 0.25 V as 250.000 mV; zero ends up in the mV case.
    if (std::fabs(v) >= 1000.0) {
        return NumberText("", v / 1000.0, 8, " kV");
    }
    if (std::fabs(v) >= 1.0) {
        return NumberText("", v, 8, " V");
    }
    return NumberText("", v * 1000.0, 8, " mV");
}

void ScopeCursors::ShowCursorStatus(int k) {
    if (!services_.setPaneText) {
        return;
    }
    services_.setPaneText(PositionPane(k), TimeStatusText(k));
    services_.setPaneText(ValuePane(k), VoltageStatusText(k));
}

void ScopeCursors::DrawCursorPanel(framework::Surface& surface, const framework::Rect& rectangle) {
    using framework::HAlign;
    using framework::VAlign;
    // Alignment and text colour are put back at the end. The font and the background colour are
    // not, so a caller that draws text afterwards has to select its own.
    const HAlign oldH = surface.TextHAlign();
    const VAlign oldV = surface.TextVAlign();
    const framework::Color oldColour = surface.TextColor();
    surface.SetTextAlign(HAlign::Left, VAlign::Bottom);
    surface.SetFont(framework::StockFont::Proportional);
    surface.SetTextColor(kBlack);
    surface.SetBackgroundColor(kScopeBackground);

    const TimeWindow window = VisibleTimeWindow(document_.sweep, fields_.startSample,
                                                fields_.traceWidth, fields_.expansion);
    // Printed in single precision, as every time text is.
    surface.DrawText({rectangle.left, rectangle.top - 2},
                     FormatTime(static_cast<float>(window.start)));
    surface.SetTextAlign(HAlign::Right, VAlign::Bottom);
    surface.DrawText({rectangle.right, rectangle.top - 2},
                     EndTimeText(static_cast<float>(window.end)));

    // Has to come before the metrics are read, because the line height and the value width below
    // must fit the font this call selects.
    DrawReadoutPanel(document_, services_.state, services_.log, surface, rectangle);

    // The cursor block, in the fixed-pitch font the panel leaves selected.
    const int h = surface.Metrics().height + 2;
    surface.SetTextAlign(HAlign::Left, VAlign::Bottom);
    const auto s = static_cast<std::size_t>(SelectedChannel());
    const auto& px = fields_.cursorPixels[s];
    const auto& times = fields_.cursorTimes[s];
    const auto& volts = fields_.cursorVolts[s];
    const bool x1 = px[CursorX(0)] != -1;
    const bool y1 = px[CursorY(0)] != -1;
    const bool x2 = px[CursorX(1)] != -1;
    const bool y2 = px[CursorY(1)] != -1;
    const auto time = [](double t) { return FormatTime(static_cast<float>(t)); };
    // Delta X is a distance: 1 ms and 4 ms give 3 ms in either order. Delta Y keeps its sign as
    // cursor 1 minus cursor 2, so 2 V and 5 V give -3 V. Each needs both of its cursors and is
    // blank otherwise.
    const std::pair<const char*, std::string> rows[] = {
        {"X-Cursor 1", x1 ? time(times[0]) : kBlankValue},
        {"Y-Cursor 1", y1 ? FormatVoltage(volts[0]) : kBlankValue},
        {"X-Cursor 2", x2 ? time(times[1]) : kBlankValue},
        {"Y-Cursor 2", y2 ? FormatVoltage(volts[1]) : kBlankValue},
        {"Delta X", x1 && x2 ? time(std::fabs(times[1] - times[0])) : kBlankValue},
        {"Delta Y", y1 && y2 ? FormatVoltage(volts[0] - volts[1]) : kBlankValue},
    };
    const int x = rectangle.right + h;
    const int valueWidth = FieldWidth(surface, kCursorValueCells);
    int y = rectangle.top + h;
    for (const auto& [label, value] : rows) {
        surface.DrawText({x, y}, label);
        DrawFieldText(surface, {x, y + h}, valueWidth, value, kScopeBackground);
        // With h = 16 the value stands 16 units below its label and the next label 40 units below
        // this one.
        y += 2 * h + h / 2;
    }

    surface.SetTextColor(oldColour);
    surface.SetTextAlign(oldH, oldV);
}

bool ScopeCursors::MoveActiveCursor(ArrowKey key) {
    const int k = fields_.activeCursor == 0 ? 0 : 1;
    const std::optional<framework::Point> to =
        Pair(static_cast<std::size_t>(SelectedChannel())).Moved(k, key);
    if (!to) {
        return false;
    }
    // The step takes the same way as a given pixel, so both values are measured again even if only
    // one coordinate changed.
    SetCursorFromPixel(k, to->x, to->y);
    ShowCursorStatus(k);
    return true;
}

} // namespace display
