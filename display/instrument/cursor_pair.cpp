/*
 * Keeps the rules for placing, moving and erasing the measuring cursors. A click is judged on each
 * axis separately and written to the shared pixel array, while an arrow key yields a proposed
 * point that the caller has to store.
 */
#include "display/instrument/cursor_pair.h"

#include <cstddef>

namespace display {

// With last = 500 and bandBefore = 10, pixel 0 sets the part, -10 still keeps it and -11 removes
// it.
PartPlacement PlacementOf(int pixel, const CursorAxis& axis) {
    if (pixel >= 0 && pixel <= axis.last) {
        return PartPlacement::Set;
    }
    if (pixel < -axis.bandBefore || pixel > axis.last + axis.bandAfter) {
        return PartPlacement::Removed;
    }
    return PartPlacement::Kept;
}

CursorPair::Placement CursorPair::Place(int k, framework::Point pixel) {
    const auto update = [](int& part, int at, PartPlacement placement) {
        if (placement == PartPlacement::Set) {
            part = at;
        } else if (placement == PartPlacement::Removed) {
            part = -1;
        }
    };
    // One click can set X and remove Y, since neither axis looks at the other.
    const Placement placement{PlacementOf(pixel.x, x_), PlacementOf(pixel.y, y_)};
    update(pixels_[static_cast<std::size_t>(CursorX(k))], pixel.x, placement.x);
    update(pixels_[static_cast<std::size_t>(CursorY(k))], pixel.y, placement.y);
    return placement;
}

// Changes nothing itself. The part the key does not move comes back as it was, even if it is -1.
std::optional<framework::Point> CursorPair::Moved(int k, ArrowKey key) const {
    int x = pixels_[static_cast<std::size_t>(CursorX(k))];
    int y = pixels_[static_cast<std::size_t>(CursorY(k))];
    switch (key) {
    case ArrowKey::Left:
        if (x <= 0) {
            return std::nullopt; // also an unset part
        }
        --x;
        break;
    case ArrowKey::Up:
        if (y <= 0) {
            return std::nullopt;
        }
        --y;
        break;
    case ArrowKey::Right:
        if (x >= x_.moveLast) {
            return std::nullopt;
        }
        ++x;
        break;
    case ArrowKey::Down:
        if (y >= y_.moveLast) {
            return std::nullopt;
        }
        ++y;
        break;
    }
    return framework::Point{x, y};
}

void EraseCursorLines(framework::Surface& surface, const framework::Pen& background,
                      const framework::Rect& plot, CursorLines& lines) {
    const framework::PenScope pen(surface, background);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        int16_t& line = lines[i];
        if (line == -1) {
            continue;
        }
        // Here the two columns come first and then the two rows, unlike CursorPixels, which
        // alternates X and Y.
        if (i < 2) {
            surface.DrawLine({plot.left + line, plot.top}, {plot.left + line, plot.bottom});
        } else {
            surface.DrawLine({plot.left, plot.top + line}, {plot.right, plot.top + line});
        }
        // Marks the line as gone, so a second call does not draw background over the plot again.
        line = -1;
    }
}

} // namespace display
