/*
 * Draws the readout panel on a recording surface and checks the primitives it leaves there: texts,
 * positions, alignment, font, colours and the fills that clear the value fields. A fixture sets up
 * program state, a live document with two channels of readings, and a log stub. Tests change one
 * of these, call Draw, and look a text up by its reference point. The remaining tests cover the
 * sweep rate and volts per division arithmetic, the log line, a document with logged readings, and
 * the surface settings after drawing.
 */
#include "core/log_sink.h"
#include "core/program_state.h"
#include "core/quivex_doc.h"
#include "display/readout/readout_panel.h"
#include "framework/recording_surface.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using framework::Color;
using framework::DrawnPrimitive;
using framework::HAlign;
using framework::Point;
using framework::RecordingSurface;
using framework::Rect;
using framework::StockFont;
using framework::VAlign;

// The expected positions derive from this: the lines above count up from y = 60, the table rows
// count down from y = 300, and the time stamp is centred at x = 310, midway between 60 and 560.
constexpr Rect kGraticule{60, 60, 560, 300};
constexpr int kH = RecordingSurface::kAscent + RecordingSurface::kDescent + 2; // 18
const std::string kBlank66(66, ' ');

// A log sink whose answers the tests set directly. LogFileName returns a view into name, so the
// view must not be kept across a change of name.
class TestLog : public core::LogSink {
public:
    bool on = false;
    std::string name = "log00000";
    bool LoggingOn() const override { return on; }
    std::string_view LogFileName() const override { return name; }
    void WriteLogRecord() override {}
};

class ReadoutPanel : public ::testing::Test {
protected:
    ReadoutPanel() {
        live.OnNewDocument(); // the first document becomes the live one
        live.timeText = "12:34:56";
        live.dateText = "07/08/24";
        live.channels[1].vdivIndex = 4; // 1500 mV full scale
        live.channels[1].coupling = 1;

        // The readings are picked to spread over the units and signs. For example -0.0005 V must
        // come out as -500.000 uV and 2500 V as 2.500 kV, so a swapped row or channel shows up as
        // a wrong text.
        core::Measurements& a = state.liveMeasurements[0];
        a.vrms = 1.5f;
        a.vpp = 0.25f;
        a.vpk = 2500.0f;
        a.vmin = -0.0005f;
        a.vdc = 0.0f;
        a.vdb = -3.25f;
        a.period = 0.02f;
        a.frequency = 50.0f;
        core::Measurements& b = state.liveMeasurements[1];
        b.vrms = -1.0f;
        b.vpp = 0.002f;
        b.vpk = 0.75f;
        b.vmin = -1200.0f;
        b.vdc = 3.0f;
        b.vdb = 0.004f;
        b.period = 2.0f;
        b.frequency = 1500000.0f;
    }

    // Clears the record first, so the surface holds one drawing at a time. It returns just the
    // texts, but the fills and their order stay in surface.drawn until the next call.
    std::vector<DrawnPrimitive> Draw(const core::CQuivexDoc& document) {
        surface.drawn.clear();
        display::DrawReadoutPanel(document, state, &log, surface, kGraticule);
        return surface.OfKind(DrawnPrimitive::Kind::Text);
    }

    // The text drawn with its reference point at `at`.
    std::string TextAt(const std::vector<DrawnPrimitive>& texts, Point at) {
        std::string found;
        int count = 0;
        for (const DrawnPrimitive& p : texts) {
            if (p.from == at) {
                found = p.text;
                ++count;
            }
        }
        // Exactly one text must have this reference point. Zero means the text is missing or
        // moved, and two means it was drawn twice or the record was not cleared.
        EXPECT_EQ(count, 1) << "texts at (" << at.x << ", " << at.y << ")";
        return found;
    }

    // Leaves the new interval in the live document, so later draws in the same test use it too.
    std::string SweepRateFor(int32_t sampleIntervalNs) {
        live.sweep.sampleIntervalNs = sampleIntervalNs;
        return TextAt(Draw(live), {60, 60 - 2 * kH});
    }

    // live keeps its place after state because members are constructed in declaration order and
    // live is built from state.
    core::ProgramState state;
    core::CQuivexDoc live{state};
    TestLog log;
    RecordingSurface surface;
};

TEST_F(ReadoutPanel, DrawsEveryTextAtItsPlace) {
    const Color background{255, 255, 255}; // the panel's own, whatever the surface had
    // The surface starts with a background, text colour and font that the panel does not use, so
    // the checks below fail if the panel relies on what it was handed.
    surface.SetBackgroundColor({10, 20, 30});
    surface.SetTextColor({255, 0, 0});
    surface.SetFont(StockFont::Proportional);
    const std::vector<DrawnPrimitive> texts = Draw(live);

    struct Expected {
        int x;
        int y;
        std::string text;
    };
    // Filled in drawing order, since the texts are compared by index: the two lines above the
    // graticule, the labels, then the column of each channel.
    std::vector<Expected> expected{
        {60, 60 - kH, kBlank66}, {60, 60 - 2 * kH, "Sweep Rate ms/div   100   "}, // 2 ms per sample
    };
    const char* labels[] = {"Chan", "V/Div", "Input", "Vrms", "Vpp ", "Vpk ",
                            "Vmin", "Vdc ",  "VdB ",  "Per.", "Freq"};
    for (int row = 1; row <= 11; ++row) {
        expected.push_back({60, 300 + row * kH, labels[row - 1]});
    }
    const char* column1[] = {"    1",
                             " 10",
                             " AC ",
                             "  1.500 V ",
                             "250.000 mV    ",
                             "  2.500 kV ",
                             "-500.000 uV    ",
                             "  0.000 uV    ",
                             "  -3.25 dB  ",
                             " 20.000 mSec      ",
                             " 50.000 Hz   "};
    const char* column2[] = {
        "    2",          "0.500",       " DC ",       " -1.000 V ",   "  2.000 mV    ",
        "750.000 mV    ", " -1.200 kV ", "  3.000 V ", "   0.00 dB  ", "  2.000 Sec      ",
        "  1.500 MHz"};
    for (int row = 1; row <= 11; ++row) {
        expected.push_back({260, 300 + row * kH, column1[row - 1]});
    }
    for (int row = 1; row <= 11; ++row) {
        expected.push_back({460, 300 + row * kH, column2[row - 1]});
    }

    // The extra one is the time stamp, drawn last. This has to be an ASSERT because the loop
    // indexes texts by the size of expected.
    ASSERT_EQ(texts.size(), expected.size() + 1);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("text " + std::to_string(i) + " \"" + expected[i].text + "\"");
        EXPECT_EQ(texts[i].text, expected[i].text);
        EXPECT_EQ(texts[i].from, (Point{expected[i].x, expected[i].y}));
        EXPECT_EQ(texts[i].hAlign, HAlign::Left);
        EXPECT_EQ(texts[i].vAlign, VAlign::Bottom);
        EXPECT_EQ(texts[i].font, StockFont::Fixed);
        EXPECT_EQ(texts[i].color, (Color{0, 0, 0}));
        EXPECT_EQ(texts[i].background, background);
    }
    const DrawnPrimitive& stamp = texts.back();
    EXPECT_EQ(stamp.text, "12:34:56, 07/08/24");
    EXPECT_EQ(stamp.from, (Point{310, 60}));
    EXPECT_EQ(stamp.hAlign, HAlign::Center);
    EXPECT_EQ(stamp.vAlign, VAlign::Bottom);
    EXPECT_EQ(stamp.font, StockFont::Fixed);
    EXPECT_EQ(stamp.color, (Color{0, 0, 0}));
    EXPECT_TRUE(surface.OfKind(DrawnPrimitive::Kind::Line).empty());
    // Each value of the table first clears its field: the line's box, up to the next column.
    const std::vector<DrawnPrimitive> fills = surface.OfKind(DrawnPrimitive::Kind::Fill);
    ASSERT_EQ(fills.size(), std::size_t{22});
    for (std::size_t i = 0; i < fills.size(); ++i) {
        // Fills run down the first column and then the second. Fill 13 is row 3 of the second
        // column: its bottom is 300 + 3 * 18 = 354 and its top 16 pixels higher, at 338.
        const int x = i < 11 ? 260 : 460;
        const int bottom = 300 + static_cast<int>(i % 11 + 1) * kH;
        SCOPED_TRACE("field " + std::to_string(i));
        EXPECT_EQ(fills[i].rect, (Rect{x, bottom - (kH - 2), x + 200, bottom}));
        EXPECT_EQ(fills[i].color, background);
    }
    // Each fill comes right before its own text.
    for (std::size_t i = 1; i < surface.drawn.size(); ++i) {
        // The order matters: a fill drawn after its text would wipe out the value it was meant to
        // make room for.
        if (surface.drawn[i - 1].kind == DrawnPrimitive::Kind::Fill) {
            EXPECT_EQ(surface.drawn[i].kind, DrawnPrimitive::Kind::Text);
            EXPECT_EQ(surface.drawn[i].from.x, surface.drawn[i - 1].rect.left);
            EXPECT_EQ(surface.drawn[i].from.y, surface.drawn[i - 1].rect.bottom);
        }
    }
}

TEST_F(ReadoutPanel, SweepRateLineDividesInSinglePrecision) {
    // The rate is 50 sample intervals, in the largest unit that leaves at least 1, with the
    // fraction dropped. 19 ns gives 950 ns, 20 ns gives 1000 ns and so 1 us, and 2147483647 ns
    // gives 107.37 s, shown as 107. Negative rates stay in ns.
    const struct {
        int32_t ns;
        const char* line;
    } cases[] = {
        {1, "Sweep Rate ns/div    50   "},
        {19, "Sweep Rate ns/div   950   "},
        {20, "Sweep Rate us/div     1   "},
        {1000, "Sweep Rate us/div    50   "},
        {20000, "Sweep Rate ms/div     1   "},
        {2000000000, "Sweep Rate s/div   100   "}, // not 99
        {2147483647, "Sweep Rate s/div   107   "},
        {-5, "Sweep Rate ns/div  -250   "},
        // 50 times the most negative interval is beyond the int range; it still prints.
        {-2147483647 - 1, "Sweep Rate ns/div -107374182400   "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SweepRateFor(c.ns), c.line) << c.ns << " ns";
    }
}

TEST_F(ReadoutPanel, VoltsPerDivisionFollowsTheDeviceType) {
    // Type 1 expects a third of the full scale and type 200 a fifth, in whole millivolts with the
    // remainder dropped: 2999 / 3 gives 999 and reads 0.999, while 3000 / 3 gives 1000 and reads
    // as 1. From 1000 mV up the text is whole volts, so 65535 / 3 = 21845 mV reads 21.
    const struct {
        int32_t deviceType;
        int16_t vdivIndex;
        uint16_t fullScaleMv;
        const char* text;
    } cases[] = {
        {1, 4, 1500, "0.500"},
        {1, 1, 15000, "  5"},
        {200, 3, 4999, "0.999"},
        {1, 0, 2999, "0.999"},
        {1, 0, 3000, "  1"},
        {216, 7, 0, "0.000"},
        {212, 2, 5000, "  1"},
        {1, 14, 65535, " 21"},
        // A step outside the table reads as 0 mV.
        {1, 15, 1500, "0.000"},
        {1, -1, 1500, "0.000"},
    };
    for (const auto& c : cases) {
        state.deviceType = c.deviceType;
        // The other steps keep 1500, so reading the wrong step gives a different text in the cases
        // whose own value is not 1500.
        live.channels[0].fullScaleMv.fill(1500);
        // The index is tested before it is used, because the steps outside the table are given to
        // the panel but must not index the array here.
        if (c.vdivIndex >= 0 && c.vdivIndex < core::kFullScaleSteps) {
            live.channels[0].fullScaleMv[static_cast<std::size_t>(c.vdivIndex)] = c.fullScaleMv;
        }
        live.channels[0].vdivIndex = c.vdivIndex;
        EXPECT_EQ(TextAt(Draw(live), {260, 300 + 2 * kH}), c.text)
            << "type " << c.deviceType << " step " << c.vdivIndex;
    }
}

TEST_F(ReadoutPanel, LogLineShowsTheFileNameOnlyWhileLogging) {
    const Point at{60, 60 - kH};
    EXPECT_EQ(TextAt(Draw(live), at), kBlank66);
    log.on = true;
    log.name = "log00017.003";
    EXPECT_EQ(TextAt(Draw(live), at), "log00017.003");
    // The name stays set, so the blanks that follow can come from the flag alone.
    log.on = false;
    EXPECT_EQ(TextAt(Draw(live), at), kBlank66);

    // Draw passes the log stub, so the case without a log calls the panel directly. It must clear
    // the record itself, or TextAt would find the text of the previous drawing as well.
    surface.drawn.clear();
    display::DrawReadoutPanel(live, state, nullptr, surface, kGraticule);
    EXPECT_EQ(TextAt(surface.OfKind(DrawnPrimitive::Kind::Text), at), kBlank66);
}

TEST_F(ReadoutPanel, LogDocumentShowsItsLoggedMeasurements) {
    core::CQuivexDoc replay{state};
    replay.OnNewDocument(); // not live: there is one already
    ASSERT_NE(state.liveDocument, &replay);
    // Two values are set, one per channel, and both differ from the live ones. Vpk is left alone,
    // so row 6 shows whether a live reading leaks into the log document.
    replay.loggedMeasurements[0].vrms = 7.0f;
    replay.loggedMeasurements[1].frequency = 60.0f;

    const std::vector<DrawnPrimitive> texts = Draw(replay);
    EXPECT_EQ(TextAt(texts, {260, 300 + 4 * kH}), "  7.000 V ");
    EXPECT_EQ(TextAt(texts, {260, 300 + 6 * kH}), "  0.000 uV    "); // not the live 2.5 kV
    EXPECT_EQ(TextAt(texts, {460, 300 + 11 * kH}), " 60.000 Hz   ");

    // And the live document keeps showing the live readings.
    EXPECT_EQ(TextAt(Draw(live), {260, 300 + 4 * kH}), "  1.500 V ");
}

TEST_F(ReadoutPanel, PutsAlignmentAndColourBackAndLeavesTheFixedFont) {
    const Color red{255, 0, 0};
    // Both vertical alignments differ from the Bottom that the panel draws with, and red differs
    // from its black, so the checks pass only if the panel puts the settings back.
    const struct {
        HAlign horizontal;
        VAlign vertical;
    } before[] = {{HAlign::Right, VAlign::Baseline}, {HAlign::Left, VAlign::Top}};
    for (const auto& b : before) {
        surface.SetFont(StockFont::Proportional);
        surface.SetTextAlign(b.horizontal, b.vertical);
        surface.SetTextColor(red);
        Draw(live);
        EXPECT_EQ(surface.TextHAlign(), b.horizontal);
        EXPECT_EQ(surface.TextVAlign(), b.vertical);
        EXPECT_EQ(surface.TextColor(), red);
        // The font is read from a text drawn afterwards. It was Proportional before the panel ran,
        // so Fixed here must have been left by the panel.
        surface.DrawText({1, 2}, "after");
        EXPECT_EQ(surface.drawn.back().font, StockFont::Fixed);
    }
}

} // namespace
