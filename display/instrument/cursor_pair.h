#pragma once
// The two measuring cursors of one channel, each with an X part (a column) and a Y part (a
// row) counted from the plot origin; -1 is a part that is not set. Each view gives the limits
// of its plot: a click inside sets a part, one in the dead band around it leaves the part as
// it is, one farther out removes it; the arrow keys move the active cursor one step inside.

#include "display/instrument/arrow_key.h"
#include "framework/surface.h"

#include <array>
#include <cstdint>
#include <optional>

namespace display {

// Pixels of X1, Y1, X2, Y2.
using CursorPixels = std::array<int, 4>;

// Index of the X1, Y1, X2, Y2 parts in `CursorPixels`.
inline constexpr int CursorX(int cursor) {
    return 2 * cursor;
}
inline constexpr int CursorY(int cursor) {
    return 2 * cursor + 1;
}

// One axis of the plot as the cursors see it.
struct CursorAxis {
    int last = 0;       // a part is set on 0..last
    int bandBefore = 0; // kept as it is down to -bandBefore
    int bandAfter = 0;  // and up to last + bandAfter
    int moveLast = 0;   // the arrow keys move a part on 0..moveLast
};

enum class PartPlacement { Set, Kept, Removed };

class CursorPair {
public:
    CursorPair(CursorPixels& pixels, CursorAxis x, CursorAxis y) : pixels_(pixels), x_(x), y_(y) {}

    struct Placement {
        PartPlacement x;
        PartPlacement y;
    };
    // Cursor k (0 or 1) from a click at `pixel`: each part set, kept or removed.
    Placement Place(int k, framework::Point pixel);
    // Where cursor k goes on `key`; nothing when it cannot move that way. An unset X part
    // moved to the right lands on column 0.
    std::optional<framework::Point> Moved(int k, ArrowKey key) const;

private:
    CursorPixels& pixels_;
    CursorAxis x_;
    CursorAxis y_;
};

// Where a click at `pixel` leaves a part on `axis`.
PartPlacement PlacementOf(int pixel, const CursorAxis& axis);

// The cursor lines drawn last, columns of X1 and X2 and rows of Y1 and Y2 from the plot's
// top-left; -1 = none.
using CursorLines = std::array<int16_t, 4>;

// Draws each of `lines` over with `background` across `plot` and forgets it.
void EraseCursorLines(framework::Surface& surface, const framework::Pen& background,
                      const framework::Rect& plot, CursorLines& lines);

} // namespace display
