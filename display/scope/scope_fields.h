#pragma once
// What the scope view keeps between updates: the graticule geometry it draws with, the rows
// of both traces, the cursors of both channels, the counters of the incremental drawing and
// what is on screen now, so that it can be erased by drawing it again in the background.

#include "display/instrument/cursor_pair.h"
#include "framework/surface.h"

#include <array>
#include <cstdint>

namespace display {

// Left, top, right, bottom of the graticule in logical units: 500 columns, 240 rows.
inline constexpr framework::Rect GraticuleRect{60, 60, 560, 300};
inline constexpr framework::Size kScopeTotalSize{700, 500};
inline constexpr int kTraceRowsLength = 512;
inline constexpr int kGraticuleColumns = 500;

// `traceMode`: the channel's mode minus 1.
inline constexpr int16_t kTraceOff = -1;
inline constexpr int16_t kTraceOn = 0;
inline constexpr int16_t kTraceInvert = 1; // negated about the channel's zero row
inline constexpr int16_t kTraceAdd = 2;    // both channels' volts summed at this one's scale
inline constexpr framework::Color kScopeBackground{255, 255, 255};
inline constexpr framework::Color kBlack{0, 0, 0};

// The expansions the Sweep View dialog offers, in the order of its list.
inline constexpr std::array<int, 7> kExpansionEntries{1, 2, 5, 10, 20, 50, 100};

// Vertical divisions of the graticule for a device family.
inline int VerticalDivisions(int deviceFamily) {
    return deviceFamily == 0 ? 6 : 10;
}

struct ScopeFields {
    ScopeFields();

    int originX = GraticuleRect.left;
    int originY = GraticuleRect.top;
    // Per channel, the graticule row of each sample offset from startSample (0..499 used).
    std::array<std::array<int16_t, kTraceRowsLength>, 2> traceRows{};
    std::array<framework::Color, 2> channelColours{{{0, 0, 255}, {255, 0, 0}}};
    std::array<int16_t, 2> traceMode{0, 0}; // channel mode - 1: -1 off, 0 on, 1 invert, 2 add
    // Per channel X1, Y1, X2, Y2 relative to the graticule; -1 = not set.
    std::array<CursorPixels, 2> cursorPixels{{{-1, -1, -1, -1}, {-1, -1, -1, -1}}};
    std::array<std::array<double, 2>, 2> cursorTimes{}; // seconds of X cursor 1 and 2
    std::array<std::array<float, 2>, 2> cursorVolts{};  // volts of Y cursor 1 and 2
    int startSample = 0;
    unsigned prevCount = 0;
    unsigned curCount = 0;
    int expansion = 1;
    int drawnExpansion = 1; // the expansion of the traces now on screen
    int traceWidth = 500;
    framework::Point scrollOffset{0, 0}; // minus the scroll position
    // Columns of the X1 and X2 lines and rows of the Y1 and Y2 lines on screen; -1 = none.
    display::CursorLines lastCursorLines{-1, -1, -1, -1};
    // Rows of the channel 1 and 2 zero markers and of the trigger marker on screen.
    std::array<int16_t, 3> lastMarkerRows{-1, -1, -1};
    int16_t focusLost = 0;
    int16_t activeCursor = 0;
    int16_t xyMode = 0;
    int redrawPending = 0;
};

} // namespace display
