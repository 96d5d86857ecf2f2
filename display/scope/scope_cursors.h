#pragma once
// The measuring cursors of the scope view: placing them from a graticule pixel, moving the
// active one with the arrow keys, their texts in the status panes and the cursor panel beside
// the graticule. Only the cursors of the selected channel are shown, moved or measured.

#include "display/instrument/arrow_key.h"
#include "display/scope/scope_fields.h"

#include <cstddef>
#include <string>

namespace core {
class CQuivexDoc;
}

namespace display {

struct ViewServices;

class ScopeCursors {
public:
    ScopeCursors(ScopeFields& fields, const core::CQuivexDoc& document,
                 const ViewServices& services);

    // 0 or 1; any other value of the program-wide selection counts as channel 1.
    int SelectedChannel() const;

    // Cursor k (0 or 1) from a graticule-relative pixel. Each part is set inside the
    // graticule, kept in a 20-unit dead band around it and removed farther out.
    void SetCursorFromPixel(int k, int px, int py);
    // Both cursors of the selected channel again from their pixels, for the settings now, and
    // the voltages of the other channel's, so that they are right when it is selected.
    void RecomputeCursors();
    // The time and voltage texts of cursor k in status panes 2k and 2k + 1.
    void ShowCursorStatus(int k);
    std::string TimeStatusText(int k) const;
    std::string VoltageStatusText(int k) const;

    // The time window above the graticule, the readout panel and the cursor block.
    void DrawCursorPanel(framework::Surface& surface, const framework::Rect& rectangle);

    // Moves the active cursor one pixel; false when the key does not move it.
    bool MoveActiveCursor(ArrowKey key);

private:
    // The cursors of `channel` with the graticule's limits.
    CursorPair Pair(std::size_t channel) const;

    ScopeFields& fields_;
    const core::CQuivexDoc& document_;
    const ViewServices& services_;
};

} // namespace display
