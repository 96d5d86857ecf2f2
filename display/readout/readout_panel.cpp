#include "display/readout/readout_panel.h"

#include "core/log_sink.h"
#include "core/program_state.h"
#include "core/quivex_doc.h"
#include "display/readout/formatters.h"
#include "display/readout/text_field.h"
#include "framework/fixed_text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

namespace display {

namespace {

using framework::HAlign;
using framework::Point;
using framework::VAlign;

constexpr int kColumnWidth = 200;
constexpr int kRows = 11;
constexpr std::string_view kBlankLogLine =
    "                                                                  "; // 66 blanks
static_assert(kBlankLogLine.size() == 66);
constexpr std::array<std::string_view, kRows> kRowLabels{
    "Chan", "V/Div", "Input", "Vrms", "Vpp ", "Vpk ", "Vmin", "Vdc ", "VdB ", "Per.", "Freq"};
constexpr std::array<std::string_view, 4> kSweepRateForms{
    "Sweep Rate ns/div ", "Sweep Rate us/div ", "Sweep Rate ms/div ", "Sweep Rate s/div "};

// One panel line, built on the stack: the panel is drawn at every sweep. It keeps a length,
// not a pointer, so that it can be returned by value.
class Line {
public:
    static constexpr std::size_t kCapacity = framework::kMaxFixedChars + 32;

    std::string_view View() const { return {text_, length_}; }
    Line& Text(std::string_view text) {
        Advance(framework::AppendText(End(), text.substr(0, kCapacity - length_)));
        return *this;
    }
    // A number needs room for the longest field; a panel line holds one after a short text.
    Line& Integer(int64_t value, int width, int minDigits = 1) {
        if (kCapacity - length_ >= framework::kMaxIntegerChars) {
            Advance(framework::AppendInteger(End(), value, width, minDigits));
        }
        return *this;
    }
    Line& Fixed(double value, int width, int precision) {
        if (kCapacity - length_ >= framework::kMaxFixedChars) {
            Advance(framework::AppendFixed(End(), value, width, precision));
        }
        return *this;
    }

private:
    char* End() { return text_ + length_; }
    void Advance(char* end) { length_ = static_cast<std::size_t>(end - text_); }

    char text_[kCapacity];
    std::size_t length_ = 0;
};

// Nanoseconds per division scaled down by 1000 while at least 1000, in single precision as
// the sweep-rate line has always been computed; the count of divisions picks the unit.
Line SweepRateLine(int32_t sampleIntervalNs) {
    float perDivision = static_cast<float>(sampleIntervalNs) * 50.0f;
    std::size_t steps = 0;
    while (perDivision >= 1000.0f) {
        perDivision /= 1000.0f;
        ++steps;
    }
    Line line;
    // At most 999 after the loop; a negative interval could go below the int range.
    line.Text(kSweepRateForms[std::min(steps, kSweepRateForms.size() - 1)])
        .Integer(static_cast<int64_t>(perDivision), 5)
        .Text("   ");
    return line;
}

// Millivolts per division of a channel's V/div step: the full-scale value spans three
// divisions on a type-1 device and five on the others. A step outside the table reads as 0 mV
// rather than past the table.
Line VoltsPerDivisionLine(const core::ChannelSettings& channel, int32_t deviceType) {
    uint32_t fullScale = 0;
    if (channel.vdivIndex >= 0 && channel.vdivIndex < core::kFullScaleSteps) {
        fullScale = channel.fullScaleMv[static_cast<std::size_t>(channel.vdivIndex)];
    }
    const uint32_t millivolts = fullScale / (deviceType == 1 ? 3u : 5u);
    Line line;
    if (millivolts < 1000) {
        line.Text("0.").Integer(millivolts, 3, 3);
    } else {
        line.Integer(millivolts / 1000, 3);
    }
    return line;
}

void DrawColumn(framework::Surface& surface, int x, int bottom, int h, int column,
                const core::ChannelSettings& channel, const core::Measurements& m,
                int32_t deviceType) {
    FormatBuffer buffer;
    // Each value fills the column up to the next one.
    const auto draw = [&](int row, std::string_view text) {
        DrawFieldText(surface, Point{x, bottom + row * h}, kColumnWidth, text, kReadoutBackground);
    };
    draw(1, Line().Integer(column, 5).View());
    draw(2, VoltsPerDivisionLine(channel, deviceType).View());
    draw(3, channel.coupling == 0 ? " AC " : " DC ");
    const std::array<float, 5> volts{m.vrms, m.vpp, m.vpk, m.vmin, m.vdc};
    for (std::size_t i = 0; i < volts.size(); ++i) {
        draw(4 + static_cast<int>(i), FormatVoltage(buffer, volts[i]));
    }
    draw(9, Line().Fixed(m.vdb, 7, 2).Text(" dB  ").View());
    draw(10, FormatTime(buffer, m.period));
    draw(11, FormatFrequency(buffer, m.frequency));
}

} // namespace

void DrawReadoutPanel(const core::CQuivexDoc& document, const core::ProgramState& state,
                      const core::LogSink* log, framework::Surface& surface,
                      const framework::Rect& graticule) {
    const HAlign oldHorizontal = surface.TextHAlign();
    const VAlign oldVertical = surface.TextVAlign();
    const framework::Color oldColor = surface.TextColor();
    surface.SetTextAlign(HAlign::Left, VAlign::Bottom);
    surface.SetFont(framework::StockFont::Fixed);
    surface.SetTextColor(framework::Color{0, 0, 0});
    // The texts on the colour their fields are cleared in.
    surface.SetBackgroundColor(kReadoutBackground);

    const int h = surface.Metrics().height + 2;
    const int left = graticule.left;
    const int top = graticule.top;
    const int bottom = graticule.bottom;

    const bool logging = log != nullptr && log->LoggingOn();
    surface.DrawText({left, top - h}, logging ? log->LogFileName() : kBlankLogLine);
    surface.DrawText({left, top - 2 * h}, SweepRateLine(document.sweep.sampleIntervalNs).View());

    for (int row = 1; row <= kRows; ++row) {
        surface.DrawText({left, bottom + row * h}, kRowLabels[static_cast<std::size_t>(row - 1)]);
    }

    const core::MeasurementPair& measurements =
        &document == state.liveDocument ? state.liveMeasurements : document.loggedMeasurements;
    for (int c = 1; c <= 2; ++c) {
        const auto index = static_cast<std::size_t>(c - 1);
        DrawColumn(surface, left + kColumnWidth * c, bottom, h, c, document.channels[index],
                   measurements[index], state.deviceType);
    }

    surface.SetTextAlign(HAlign::Center, VAlign::Bottom);
    Line stamp;
    stamp.Text(document.timeText).Text(", ").Text(document.dateText);
    surface.DrawText({left + (graticule.right - left) / 2, top}, stamp.View());

    surface.SetTextColor(oldColor);
    surface.SetTextAlign(oldHorizontal, oldVertical);
}

} // namespace display
