#pragma once
// The measuring cursors of the spectrum view: each has a frequency part (a column) and a level
// part (a row). Placing them from a plot pixel, moving the active one with the arrow keys,
// their texts in the status panes. Only the cursors of the selected channel are shown, moved
// or measured.

#include "display/instrument/arrow_key.h"
#include "spectrum/compute/spectrum_computation.h"
#include "spectrum/view/spectrum_fields.h"

#include <cstddef>
#include <string>

namespace display {
struct ViewServices;
}

namespace spectrum {

class SpectrumCursors {
public:
    SpectrumCursors(SpectrumFields& fields, const SpectrumComputation& computation,
                    const display::ViewServices& services);

    // 0 or 1; any other value of the program-wide selection counts as channel 2.
    int SelectedChannel() const;

    // Cursor k (0 or 1) of the selected channel from a plot-relative pixel. Each part is set
    // inside the plot, kept in the dead band around it and removed farther out.
    void PlaceSpectrumCursor(int k, int x, int y);
    // Both cursors of the selected channel again at their pixels: their values follow the
    // vertical scale (and the axis) now in force.
    void RemeasureCursors();
    // The frequency and level texts of cursor k in status panes 2k and 2k + 1.
    void ShowSpectrumCursorStatus(int k);
    std::string FrequencyStatusText(int k) const;
    std::string LevelStatusText(int k) const;

    // The frequency of a plot column and the level of a plot row, as the cursors read them.
    float FrequencyOfColumn(int x) const;
    float LevelOfRow(int y) const;

    // Moves the active cursor one unit; false when the key does not move it.
    bool MoveActiveCursor(display::ArrowKey key);

    // The X parts of the selected channel, for the band and distortion readouts.
    XCursors SelectedXCursors() const;

private:
    // The cursors of `channel` with the plot's limits.
    display::CursorPair Pair(std::size_t channel) const;

    SpectrumFields& fields_;
    const SpectrumComputation& computation_;
    const display::ViewServices& services_;
};

} // namespace spectrum
