/*
 * Formats the texts around the plot and draws them at places derived from the plot rectangle.
 * DrawSpectrumLabels brings the axis limits up to date, draws the axis and scale texts, then the
 * readout panel, the side panel and the cursor block, in that order. DrawSidePanel can also be
 * called alone when only the count and the readouts have changed. Values come from the computation
 * and the cursor fields; the static text functions depend on their arguments only. A readout that
 * is off is drawn as blanks, so that its old text disappears.
 */
#include "spectrum/view/spectrum_labels.h"

#include "core/quivex_doc.h"
#include "display/instrument/view_services.h"
#include "display/readout/formatters.h"
#include "display/readout/readout_panel.h"
#include "display/readout/text_field.h"
#include "framework/fixed_text.h"
#include "spectrum_analyzer.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace spectrum {

namespace {
using framework::HAlign;
using framework::Surface;
using framework::VAlign;

// Blanks drawn in place of a value that is not shown. The lengths matter, since the blanks cover
// the old text, and the assertion below holds them to the numbers noted here.
constexpr std::string_view kBlankValue = "            ";         // 12 blanks
constexpr std::string_view kBlankCount = "               ";      // 15
constexpr std::string_view kBlankBandLabel = "             ";    // 13
constexpr std::string_view kBlankBandValue = "          ";       // 10
constexpr std::string_view kBlankDistLabel = "              ";   // 14
constexpr std::string_view kBlankDistValue = "                "; // 16
static_assert(kBlankValue.size() == 12 && kBlankCount.size() == 15 &&
              kBlankBandLabel.size() == 13 && kBlankBandValue.size() == 10 &&
              kBlankDistLabel.size() == 14 && kBlankDistValue.size() == 16);

// One text built on the stack: "<before>%<width>.<precision>f<after>".
class Text {
public:
    Text(std::string_view before, double value, int width, int precision, std::string_view after) {
        // Both outer texts are cut to 32 characters, which together with the formatted number is
        // what text_ has room for.
        char* end = framework::AppendText(text_, before.substr(0, 32));
        end = framework::AppendFixed(end, value, width, precision);
        end = framework::AppendText(end, after.substr(0, 32));
        length_ = static_cast<std::size_t>(end - text_);
    }
    // The view points into this object. A temporary Text lasts to the end of the full expression,
    // so its view may be passed to a drawing call but not kept; the label functions copy it into a
    // string.
    std::string_view View() const { return {text_, length_}; }

private:
    char text_[framework::kMaxFixedChars + 64];
    std::size_t length_ = 0;
};

// Puts back the alignment and text colour it found.
class TextStateScope {
public:
    // The font and the background colour are not saved, so they stay as the enclosed code leaves
    // them.
    explicit TextStateScope(Surface& surface)
        : surface_(surface), h_(surface.TextHAlign()), v_(surface.TextVAlign()),
          colour_(surface.TextColor()) {}
    ~TextStateScope() {
        surface_.SetTextColor(colour_);
        surface_.SetTextAlign(h_, v_);
    }
    TextStateScope(const TextStateScope&) = delete;
    TextStateScope& operator=(const TextStateScope&) = delete;

private:
    Surface& surface_;
    HAlign h_;
    VAlign v_;
    framework::Color colour_;
};

void SelectLabelText(Surface& surface) {
    surface.SetFont(framework::StockFont::Proportional);
    surface.SetTextColor(kSpectrumBlack);
    surface.SetBackgroundColor(kSpectrumBackground);
}
} // namespace

SpectrumLabels::SpectrumLabels(const SpectrumFields& fields, SpectrumComputation& computation,
                               const core::CQuivexDoc& document,
                               const display::ViewServices& services)
    : fields_(fields), computation_(computation), document_(document), services_(services) {}

std::string SpectrumLabels::FrequencyLabelText(float hz) {
    const double f = hz;
    // The unit is chosen from the unrounded value: 22050 Hz is divided by 1000 and gives " 22.050
    // KHz" followed by blanks, while 500 Hz stays "500.000 Hz".
    if (f >= 1000000.0) {
        return std::string(Text("", f / 1000000.0, 7, 3, " MHz      ").View());
    }
    if (f >= 1000.0) {
        return std::string(Text("", f / 1000.0, 7, 3, " KHz      ").View());
    }
    return std::string(Text("", f, 7, 3, " Hz      ").View());
}

std::string SpectrumLabels::AverageModeText(int averageMode) {
    if (averageMode == 0) {
        return "    Inst   ";
    }
    return averageMode > 0 ? "   Avg. " : "    Peak  ";
}

std::string SpectrumLabels::ScaleTopText(float top, bool db) {
    // Below 1 mW the decimals are needed, or a top of 0.01 would read as 0.
    if (db || top < 1.0f) {
        return std::string(Text(" ", top, 7, 3, "  ").View());
    }
    // A mW decade: whole ones without decimals, from 10^5 as a power of ten, so that its
    // digits fit the margin left of the plot.
    if (top < 1e5f) {
        return std::string(Text(" ", top, 7, 0, "  ").View());
    }
    // With precision 0 a top of 100000 becomes "1e+05". std::to_chars writes no terminating zero,
    // so the string is built from the two pointers.
    char digits[32];
    char* end =
        std::to_chars(digits, digits + sizeof digits, double{top}, std::chars_format::scientific, 0)
            .ptr;
    return " " + std::string(digits, end) + "  ";
}

std::string SpectrumLabels::ScaleBottomText(float bottom) {
    // Dropping a decimal from -100 down keeps the number at seven characters: -90 gives "-90.000"
    // and -120 gives "-120.00".
    return std::string(Text(" ", bottom, 7, bottom > -100.0f ? 3 : 2, " ").View());
}

std::string SpectrumLabels::AverageCountText(int averageMode, int averageCount) {
    if (averageMode == 0) {
        return std::string(kBlankCount);
    }
    // " %5.0d ": a precision of 0 prints no digit for 0.
    char text[framework::kMaxIntegerChars + 8];
    char* end = framework::AppendText(text, " ");
    // A count of 12 gives "   12" and a count of 0 five blanks, so the text has the same length
    // either way.
    end = averageCount == 0 ? framework::AppendText(end, "     ")
                            : framework::AppendInteger(end, averageCount, 5);
    end = framework::AppendText(end, " ");
    return std::string(text, end);
}

void SpectrumLabels::DrawSpectrumLabels(Surface& surface) {
    const TextStateScope keep(surface);
    SelectLabelText(surface);
    // Must follow SelectLabelText, as the line height is that of the font just selected.
    const int lh = surface.Metrics().height + 2;
    // Has to come before axisLow and axisHigh are read below, or the labels could name the limits
    // of an earlier sweep setting.
    computation_.updateAxisLimits(document_.sweep);
    const framework::Rect& r = fields_.plotRect;

    // Each end names its own frequency: the linear axis runs from D.C. to nyquist, the
    // logarithmic one from axisLow to axisHigh.
    const bool logAxis = computation_.settings().logAxis != 0;
    surface.SetTextAlign(HAlign::Left, VAlign::Bottom);
    surface.DrawText({r.left, r.top - 2},
                     logAxis ? FrequencyLabelText(computation_.axisLow()) : std::string(" D.C."));
    surface.SetTextAlign(HAlign::Right, VAlign::Bottom);
    surface.DrawText({r.right, r.top - 2}, FrequencyLabelText(computation_.axisHigh()));

    const int x = r.left - 5;
    surface.SetTextAlign(HAlign::Right, VAlign::Top);
    surface.DrawText({x, (r.bottom - r.top) / 2 + r.top - 12}, "dB"); // in mW mode too
    surface.DrawText({x, r.top + 2 * lh}, AverageModeText(computation_.analyzer().averageMode));
    surface.DrawText({x, r.top},
                     ScaleTopText(computation_.scaleTop(), computation_.settings().dbScale != 0));
    surface.SetTextAlign(HAlign::Right, VAlign::Bottom);
    surface.DrawText({x, r.bottom}, ScaleBottomText(computation_.scaleBottom()));

    display::DrawReadoutPanel(document_, services_.state, services_.log, surface, r);
    // Goes before the cursor block, which selects no font of its own and measures and draws with
    // the proportional one left selected here.
    DrawSidePanel(surface);
    DrawCursorBlock(surface, lh);
}

void SpectrumLabels::DrawSidePanel(Surface& surface) {
    const TextStateScope keep(surface);
    surface.SetTextAlign(HAlign::Right, VAlign::Top);
    SelectLabelText(surface);
    const int lh = surface.Metrics().height + 2;
    const framework::Rect& r = fields_.plotRect;
    const int x = r.left - 5;
    // Each text's field reaches from the left edge of the picture to the plot.
    const auto draw = [&](int n, std::string_view text) {
        // The text is right-aligned at x and its field is x wide, so the field starts at 0.
        display::DrawFieldText(surface, {x, r.top + n * lh}, x, text, kSpectrumBackground);
    };

    const SpectrumAnalyzer& analyzer = computation_.analyzer();
    draw(3, AverageCountText(analyzer.averageMode, analyzer.averageCount));

    // Both branches draw the same two lines: switching the readout off overwrites its label and
    // value instead of leaving them standing.
    if (computation_.bandShown() != 0) {
        draw(6, computation_.settings().dbScale != 0 ? "  BW dB  " : "  BW mW  ");
        draw(7, Text(" ", computation_.bandValue(), 5, 3, " ").View());
    } else {
        draw(6, kBlankBandLabel);
        draw(7, kBlankBandValue);
    }
    if (computation_.distortionShown() != 0) {
        draw(10, "  Dist.   ");
        draw(11, Text("         ", computation_.distortionValue(), 5, 3, "   ").View());
    } else {
        draw(10, kBlankDistLabel);
        draw(11, kBlankDistValue);
    }
}

void SpectrumLabels::DrawCursorBlock(Surface& surface, int lh) {
    const framework::Rect& r = fields_.plotRect;
    // The same rule as for the traces and cursor lines: 0 is the first channel, any other
    // selection the second.
    const auto s = static_cast<std::size_t>(services_.state.selectedChannel == 0 ? 0 : 1);
    const auto& px = fields_.cursorPixels[s];
    const auto& freq = fields_.cursorFrequencies[s];
    const auto& level = fields_.cursorLevels[s];
    const bool x1 = px[CursorX(0)] != -1;
    const bool y1 = px[CursorY(0)] != -1;
    const bool x2 = px[CursorX(1)] != -1;
    const bool y2 = px[CursorY(1)] != -1;
    const bool db = computation_.settings().dbScale != 0;

    // One buffer for each value, since all six views are made before the loop below draws the
    // first.
    display::FormatBuffer buffers[6];
    const auto levelText = [&](display::FormatBuffer& out, float v) {
        return db ? display::FormatDecibels(out, v) : display::FormatMilliwatts(out, v);
    };
    const std::string_view labels[6] = {"X-Cursor 1", "Y-Cursor 1", "X-Cursor 2",
                                        "Y-Cursor 2", "Delta X",    "Delta Y"};
    // A difference needs both of its cursors, otherwise it is blank. Delta X is a distance without
    // sign, but Delta Y is the first level minus the second: -10 dB and -30 dB give 20 dB, and
    // swapped they give -20 dB.
    const std::string_view values[6] = {
        x1 ? display::FormatFrequency(buffers[0], freq[0]) : kBlankValue,
        y1 ? levelText(buffers[1], level[0]) : kBlankValue,
        x2 ? display::FormatFrequency(buffers[2], freq[1]) : kBlankValue,
        y2 ? levelText(buffers[3], level[1]) : kBlankValue,
        x1 && x2 ? display::FormatFrequency(buffers[4], std::fabs(freq[1] - freq[0])) : kBlankValue,
        y1 && y2 ? levelText(buffers[5], level[0] - level[1]) : kBlankValue,
    };

    surface.SetTextAlign(HAlign::Left, VAlign::Bottom);
    const int x = r.right + surface.Metrics().maxCharWidth;
    // A fixed width for all values, so that a short one also clears what a longer one left behind.
    const int valueWidth = display::FieldWidth(surface, display::kCursorValueCells);
    int y = r.top + lh;
    for (std::size_t i = 0; i < 6; ++i) {
        surface.DrawText({x, y}, labels[i]);
        display::DrawFieldText(surface, {x, y + lh}, valueWidth, values[i], kSpectrumBackground);
        // With a line height of 16 a label stands at y, its value at y + 16 and the next label at
        // y + 40, which leaves half a line between the pairs.
        y += 2 * lh + lh / 2;
    }
}

} // namespace spectrum
