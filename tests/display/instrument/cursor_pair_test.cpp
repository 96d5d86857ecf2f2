#include "display/instrument/cursor_pair.h"
#include "framework/recording_surface.h"

#include <gtest/gtest.h>

namespace {

using framework::DrawnPrimitive;
using framework::Pen;
using framework::PenStyle;
using framework::Point;

constexpr framework::Rect kPlot{60, 40, 560, 300};
constexpr Pen kBackground{PenStyle::Solid, {255, 255, 255}, 0};

// The erase draws each remembered line over with the background across the whole plot:
// X1 and X2 as columns, Y1 and Y2 as rows, and forgets it; a line not on screen is skipped.
TEST(CursorLines, EraseDrawsColumnsAndRowsOverAndForgetsThem) {
    struct Case {
        display::CursorLines lines;
        std::vector<std::pair<Point, Point>> erased;
    };
    const Case cases[] = {
        {{5, 7, 9, 11},
         {{{65, 40}, {65, 300}},
          {{67, 40}, {67, 300}},
          {{60, 49}, {560, 49}},
          {{60, 51}, {560, 51}}}},
        {{-1, 0, -1, 260}, {{{60, 40}, {60, 300}}, {{60, 300}, {560, 300}}}},
        {{-1, -1, -1, -1}, {}},
    };
    for (const Case& c : cases) {
        framework::RecordingSurface surface;
        const Pen drawing{PenStyle::Dash, {0, 0, 255}, 0};
        surface.SetPen(drawing);
        display::CursorLines lines = c.lines;
        display::EraseCursorLines(surface, kBackground, kPlot, lines);
        const auto drawn = surface.OfKind(DrawnPrimitive::Kind::Line);
        ASSERT_EQ(drawn.size(), c.erased.size());
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            EXPECT_EQ(drawn[i].from, c.erased[i].first) << i;
            EXPECT_EQ(drawn[i].to, c.erased[i].second) << i;
            EXPECT_EQ(drawn[i].pen, kBackground) << i;
        }
        EXPECT_EQ(lines, (display::CursorLines{-1, -1, -1, -1}));
        EXPECT_EQ(surface.CurrentPen(), drawing); // the pen it found is put back
    }
}

} // namespace
