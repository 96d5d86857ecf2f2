/*
 * Converts the selected channel's two measuring cursors between pixel positions and readings in
 * frequency and level, and formats those readings for the status panes. Mouse-style placement and
 * arrow keys share one path: the CursorPair built by Pair rules on the x and y parts separately,
 * then PlaceSpectrumCursor stores or clears the matching reading. Readings are stored rather than
 * derived on demand, so after a change of axis, scale or plot size they stay stale until
 * RemeasureCursors runs. Pixel value -1 marks an unset part.
 */
#include "spectrum/view/spectrum_cursors.h"

#include "core/program_state.h"
#include "display/instrument/view_services.h"
#include "framework/fixed_text.h"
#include "spectrum/compute/frequency_axis.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace spectrum {

namespace {
// `value` as "%8.3f" followed by `unit`, with a decimal point whatever the locale.
std::string StatusNumber(double value, std::string_view unit) {
    // The 16 spare characters are for the unit, so a longer unit needs a larger buffer.
    char text[framework::kMaxFixedChars + 16];
    char* end = framework::AppendFixed(text, value, 8, 3);
    end = framework::AppendText(end, unit);
    return std::string(text, end);
}
} // namespace

SpectrumCursors::SpectrumCursors(SpectrumFields& fields, const SpectrumComputation& computation,
                                 const display::ViewServices& services)
    : fields_(fields), computation_(computation), services_(services) {}

int SpectrumCursors::SelectedChannel() const {
    return services_.state.selectedChannel == 0 ? 0 : 1;
}

float SpectrumCursors::FrequencyOfColumn(int x) const {
    if (computation_.settings().logAxis != 0) {
        // Four decades of 128 columns from axisLow.
        const int decade = std::clamp(x / kDecadeWidth, 0, 3);
        // The clamps keep the table index valid for columns off either end: x = 512 gives decade 3
        // and column 127, and a negative x gives decade 0 and column 0. In range, x = 300 gives
        // decade 2, column 44, hence axisLow * 100 * table[44].
        const int column = std::clamp(x - kDecadeWidth * decade, 0, kDecadeWidth - 1);
        float f = computation_.axisLow();
        for (int d = 0; d < decade; ++d) {
            f *= 10.0f;
        }
        return f * AntilogTable()[static_cast<std::size_t>(column)];
    }
    // The last bin's column reads axisHigh.
    const int span = computation_.displayWidth() - computation_.pixelsPerBin();
    // A single bin as wide as the display leaves no span to divide by. Otherwise, with width 512
    // and 4 pixels per bin, column 508 reads axisHigh and the columns after it read slightly more.
    if (span <= 0) {
        return 0.0f;
    }
    return static_cast<float>(x) / static_cast<float>(span) * computation_.axisHigh();
}

float SpectrumCursors::LevelOfRow(int y) const {
    const float top = computation_.scaleTop();
    const float bottom = computation_.scaleBottom();
    const int height = computation_.settings().plotHeight;
    // Row 0 reads scaleTop and row plotHeight reads scaleBottom: from 0 down to -80 over 256 rows,
    // row 64 reads -20.
    return top + static_cast<float>(y) / static_cast<float>(height) * (bottom - top);
}

// The two parts are independent, so one call can set the frequency and clear the level. An outcome
// other than Set or Removed keeps the old reading.
void SpectrumCursors::PlaceSpectrumCursor(int k, int x, int y) {
    const auto s = static_cast<std::size_t>(SelectedChannel());
    const auto kk = static_cast<std::size_t>(k == 0 ? 0 : 1);
    const display::CursorPair::Placement placed = Pair(s).Place(static_cast<int>(kk), {x, y});
    if (placed.x == display::PartPlacement::Set) {
        fields_.cursorFrequencies[s][kk] = FrequencyOfColumn(x);
    } else if (placed.x == display::PartPlacement::Removed) {
        fields_.cursorFrequencies[s][kk] = 0.0f;
    }
    if (placed.y == display::PartPlacement::Set) {
        fields_.cursorLevels[s][kk] = LevelOfRow(y);
    } else if (placed.y == display::PartPlacement::Removed) {
        fields_.cursorLevels[s][kk] = 0.0f;
    }
}

display::CursorPair SpectrumCursors::Pair(std::size_t channel) const {
    // The display width's columns and the plot height's rows (the height itself included);
    // the right dead band starts past the column after the last, and the arrow keys reach it.
    const int width = computation_.displayWidth();
    const int height = computation_.settings().plotHeight;
    return {fields_.cursorPixels[channel],
            {width - 1, kDeadBandLeft, kDeadBandRight + 1, width},
            {height, kDeadBandVertical, kDeadBandVertical, height}};
}

// Feeds the stored pixels back through placement, so the cursors stay put on screen while their
// readings change. The other channel's readings are not refreshed.
void SpectrumCursors::RemeasureCursors() {
    const auto& pixels = fields_.cursorPixels[static_cast<std::size_t>(SelectedChannel())];
    for (int k = 0; k < 2; ++k) {
        // A part at -1 lies in the dead band and stays unset.
        PlaceSpectrumCursor(k, pixels[static_cast<std::size_t>(CursorX(k))],
                            pixels[static_cast<std::size_t>(CursorY(k))]);
    }
}

std::string SpectrumCursors::FrequencyStatusText(int k) const {
    const auto s = static_cast<std::size_t>(SelectedChannel());
    const auto kk = static_cast<std::size_t>(k == 0 ? 0 : 1);
    if (fields_.cursorPixels[s][static_cast<std::size_t>(CursorX(static_cast<int>(kk)))] == -1) {
        return kk == 0 ? "X - Cursor 1" : "X - Cursor 2";
    }
    const double f = fields_.cursorFrequencies[s][kk];
    // The unit is chosen before rounding, so 999.9996 still prints as 1000.000 Hz, while 1500
    // prints as 1.500 KHz.
    if (std::fabs(f) >= 1000000.0) {
        return StatusNumber(f / 1000000.0, " MHz");
    }
    if (std::fabs(f) >= 1000.0) {
        return StatusNumber(f / 1000.0, " KHz");
    }
    return StatusNumber(f, " Hz");
}

std::string SpectrumCursors::LevelStatusText(int k) const {
    const auto s = static_cast<std::size_t>(SelectedChannel());
    const auto kk = static_cast<std::size_t>(k == 0 ? 0 : 1);
    if (fields_.cursorPixels[s][static_cast<std::size_t>(CursorY(static_cast<int>(kk)))] == -1) {
        return kk == 0 ? "Y - Cursor 1" : "Y - Cursor 2";
    }
    const bool db = computation_.settings().dbScale != 0;
    // Only the label is chosen here; the level must have been measured under the same dbScale
    // setting.
    return StatusNumber(fields_.cursorLevels[s][kk], db ? " dB" : " mW");
}

void SpectrumCursors::ShowSpectrumCursorStatus(int k) {
    if (!services_.setPaneText) {
        return;
    }
    k = k == 0 ? 0 : 1;
    services_.setPaneText(display::PositionPane(k), FrequencyStatusText(k));
    services_.setPaneText(display::ValuePane(k), LevelStatusText(k));
}

bool SpectrumCursors::MoveActiveCursor(display::ArrowKey key) {
    const int k = fields_.activeCursor == 0 ? 0 : 1;
    // Moved only proposes a target; the placement below applies it, dead bands included.
    const std::optional<framework::Point> to =
        Pair(static_cast<std::size_t>(SelectedChannel())).Moved(k, key);
    if (!to) {
        return false;
    }
    PlaceSpectrumCursor(k, to->x, to->y);
    ShowSpectrumCursorStatus(k);
    return true;
}

XCursors SpectrumCursors::SelectedXCursors() const {
    const auto s = static_cast<std::size_t>(SelectedChannel());
    XCursors c;
    for (std::size_t k = 0; k < 2; ++k) {
        c.placed[k] =
            fields_.cursorPixels[s][static_cast<std::size_t>(CursorX(static_cast<int>(k)))] >= 0;
        // Copied even for an unset cursor, so readers must check placed first.
        c.frequency[k] = fields_.cursorFrequencies[s][k];
    }
    return c;
}

} // namespace spectrum
