#include "spectrum/view/spectrum_cursors.h"

#include "core/program_state.h"
#include "display/readout/fixed_text.h"
#include "spectrum/compute/frequency_axis.h"
#include "display/instrument/view_services.h"

#include <algorithm>
#include <cmath>

namespace spectrum {

namespace {
// `value` as "%8.3f" followed by `unit`, with a decimal point whatever the locale.
std::string StatusNumber(double value, std::string_view unit) {
    char text[display::kMaxFixedChars + 16];
    char* end = display::AppendFixed(text, value, 8, 3);
    end = display::AppendText(end, unit);
    return std::string(text, end);
}
} // namespace

SpectrumCursors::SpectrumCursors(SpectrumFields& fields, const SpectrumComputation& computation,
                                 const display::ViewServices& services)
    : f_(fields), computation_(computation), services_(services) {}

int SpectrumCursors::SelectedChannel() const {
    return services_.state.selectedChannel == 0 ? 0 : 1;
}

float SpectrumCursors::FrequencyOfColumn(int x) const {
    if (computation_.settings().logAxis != 0) {
        // Four decades of 128 columns from axisLow.
        const int decade = std::clamp(x / kDecadeWidth, 0, 3);
        const int column = std::clamp(x - kDecadeWidth * decade, 0, kDecadeWidth - 1);
        float f = computation_.axisLow();
        for (int d = 0; d < decade; ++d) {
            f *= 10.0f;
        }
        return f * AntilogTable()[static_cast<std::size_t>(column)];
    }
    // The last bin's column reads axisHigh.
    const int span = computation_.displayWidth() - computation_.pixelsPerBin();
    if (span <= 0) {
        return 0.0f;
    }
    return static_cast<float>(x) / static_cast<float>(span) * computation_.axisHigh();
}

float SpectrumCursors::LevelOfRow(int y) const {
    const float top = computation_.scaleTop();
    const float bottom = computation_.scaleBottom();
    const int height = computation_.settings().plotHeight;
    return top + static_cast<float>(y) / static_cast<float>(height) * (bottom - top);
}

void SpectrumCursors::PlaceSpectrumCursor(int k, int x, int y) {
    const auto s = static_cast<std::size_t>(SelectedChannel());
    const auto kk = static_cast<std::size_t>(k == 0 ? 0 : 1);
    auto& pixels = f_.cursorPixels[s];
    const int width = computation_.displayWidth();
    if (x >= 0 && x <= width - 1) {
        pixels[CursorX(static_cast<int>(kk))] = x;
        f_.cursorFrequencies[s][kk] = FrequencyOfColumn(x);
    } else if (x < -kDeadBandLeft || x > width + kDeadBandRight) {
        pixels[CursorX(static_cast<int>(kk))] = -1;
        f_.cursorFrequencies[s][kk] = 0.0f;
    }
    const int height = computation_.settings().plotHeight;
    if (y >= 0 && y <= height) {
        pixels[CursorY(static_cast<int>(kk))] = y;
        f_.cursorLevels[s][kk] = LevelOfRow(y);
    } else if (y < -kDeadBandVertical || y > height + kDeadBandVertical) {
        pixels[CursorY(static_cast<int>(kk))] = -1;
        f_.cursorLevels[s][kk] = 0.0f;
    }
}

void SpectrumCursors::ReplaceCursors() {
    const auto& pixels = f_.cursorPixels[static_cast<std::size_t>(SelectedChannel())];
    for (int k = 0; k < 2; ++k) {
        // A part at -1 lies in the dead band and stays unset.
        PlaceSpectrumCursor(k, pixels[static_cast<std::size_t>(CursorX(k))],
                            pixels[static_cast<std::size_t>(CursorY(k))]);
    }
}

std::string SpectrumCursors::FrequencyStatusText(int k) const {
    const auto s = static_cast<std::size_t>(SelectedChannel());
    const auto kk = static_cast<std::size_t>(k == 0 ? 0 : 1);
    if (f_.cursorPixels[s][static_cast<std::size_t>(CursorX(static_cast<int>(kk)))] == -1) {
        return kk == 0 ? "X - Cursor 1" : "X - Cursor 2";
    }
    const double f = f_.cursorFrequencies[s][kk];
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
    if (f_.cursorPixels[s][static_cast<std::size_t>(CursorY(static_cast<int>(kk)))] == -1) {
        return kk == 0 ? "Y - Cursor 1" : "Y - Cursor 2";
    }
    const bool db = computation_.settings().dbScale != 0;
    return StatusNumber(f_.cursorLevels[s][kk], db ? " dB" : " mW");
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
    const int k = f_.activeCursor == 0 ? 0 : 1;
    const auto& pixels = f_.cursorPixels[static_cast<std::size_t>(SelectedChannel())];
    int x = pixels[static_cast<std::size_t>(CursorX(k))];
    int y = pixels[static_cast<std::size_t>(CursorY(k))];
    switch (key) {
    case display::ArrowKey::Left:
        if (x <= 0) {
            return false; // also an unset part
        }
        --x;
        break;
    case display::ArrowKey::Up:
        if (y <= 0) {
            return false;
        }
        --y;
        break;
    case display::ArrowKey::Right:
        if (x >= computation_.displayWidth()) {
            return false;
        }
        ++x; // an unset part (-1) lands on column 0
        break;
    case display::ArrowKey::Down:
        if (y >= computation_.settings().plotHeight) {
            return false;
        }
        ++y;
        break;
    }
    PlaceSpectrumCursor(k, x, y);
    ShowSpectrumCursorStatus(k);
    return true;
}

XCursors SpectrumCursors::SelectedXCursors() const {
    const auto s = static_cast<std::size_t>(SelectedChannel());
    XCursors c;
    for (std::size_t k = 0; k < 2; ++k) {
        c.placed[k] =
            f_.cursorPixels[s][static_cast<std::size_t>(CursorX(static_cast<int>(k)))] >= 0;
        c.frequency[k] = f_.cursorFrequencies[s][k];
    }
    return c;
}

} // namespace spectrum
