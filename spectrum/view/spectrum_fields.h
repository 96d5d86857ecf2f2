#pragma once
// What the spectrum view keeps between updates besides the computation's state: the plot
// rectangle, the trace colours and which traces are shown, the cursors of each channel, and
// what is on screen now so that it can be erased by drawing it again in the background.

#include "display/instrument/cursor_pair.h"
#include "framework/surface.h"

#include <array>
#include <cstdint>

namespace spectrum {

inline constexpr int kPlotLeft = 60;
inline constexpr int kPlotTop = 60;
// Room around the plot in the scroll size: the side panel and cursor block across, the
// readout panel's lines above and its table below.
inline constexpr int kExtraWidth = 200;
inline constexpr int kExtraHeight = 260;
inline constexpr framework::Color kSpectrumBackground{255, 255, 255};
inline constexpr framework::Color kSpectrumBlack{0, 0, 0};

inline constexpr int kSpectrumTraceSlots = 4; // channel 1, channel 2, phase, unused
inline constexpr int kChannelSlots = 3;       // only the first two are used

// Dead bands around the plot in which a click leaves a cursor part as it is.
inline constexpr int kDeadBandLeft = 20;
inline constexpr int kDeadBandRight = 30;
inline constexpr int kDeadBandVertical = 20;

using display::CursorX;
using display::CursorY;

struct SpectrumFields {
    SpectrumFields();

    // Channel 1 blue, channel 2 red, phase green, the unused slot dark blue.
    std::array<framework::Color, kSpectrumTraceSlots> traceColours{
        {{0, 0, 255}, {255, 0, 0}, {0, 255, 0}, {0, 0, 127}}};
    std::array<int16_t, kSpectrumTraceSlots> traceVisible{0, 0, -1, -1}; // 0 drawn, -1 hidden
    // Per channel X1, Y1, X2, Y2 relative to the plot; -1 = not set.
    std::array<display::CursorPixels, kChannelSlots> cursorPixels{};
    std::array<std::array<float, 2>, kChannelSlots> cursorFrequencies{}; // Hz
    std::array<std::array<float, 2>, kChannelSlots> cursorLevels{};      // dB or mW
    int16_t activeCursor = 0;                                            // moved by the arrow keys
    int16_t focusLost = 0;
    // Columns of the X1 and X2 lines and rows of the Y1 and Y2 lines on screen; -1 = none.
    display::CursorLines lastCursorLines{-1, -1, -1, -1};
    framework::Rect plotRect{kPlotLeft, kPlotTop, kPlotLeft + 512, kPlotTop + 600};
    framework::Point scrollOffset{0, 0}; // minus the scroll position
    int hideTraces = 0;                  // paint draws no traces until the next data update
    int16_t lastChannel = 0;             // channel whose trace was drawn last

    // All cursors of every channel removed.
    void ClearCursors();
};

// antilog[0] = 1 and antilog[j] = 10^((j + 0.5) / 128): the frequency factor of each column
// of a logarithmic decade, in single precision.
const std::array<float, 128>& AntilogTable();
// The columns of 1, 2, ... 10 within a decade of 128: the nearest integer to 128 log10(i).
const std::array<int, 10>& TickTable();

} // namespace spectrum
