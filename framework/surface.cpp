/*
 * Integer geometry behind drawing: mapping logical points to device units, tracing a polyline
 * through MoveTo and LineTo, and placing a text's box around its reference point.
 */
#include "framework/surface.h"

namespace framework {

namespace {
int Scale(int value, int numerator, int denominator) {
    if (denominator == 0) {
        return 0;
    }
    // Multiplying first, in 64 bits, keeps precision without overflow; the quotient truncates
    // toward zero, so 3 * 600 / 96 gives 18.
    return static_cast<int>(static_cast<long long>(value) * numerator / denominator);
}
} // namespace

Point Mapping::ToDevice(Point p) const {
    return {
        viewportOrigin.x + Scale(p.x - windowOrigin.x, viewportExtent.width, windowExtent.width),
        viewportOrigin.y + Scale(p.y - windowOrigin.y, viewportExtent.height, windowExtent.height)};
}

void Surface::Polyline(const Point* points, std::size_t count) {
    if (count == 0) {
        return;
    }
    MoveTo(points[0]);
    for (std::size_t i = 1; i < count; ++i) {
        LineTo(points[i]);
    }
}

Rect AlignedTextBox(Point at, Size extent, int ascent, HAlign horizontal, VAlign vertical) {
    int left = at.x;
    if (horizontal == HAlign::Center) {
        // Half of an odd width rounds down: width 5 centred at 10 spans 8 to 13.
        left = at.x - extent.width / 2;
    } else if (horizontal == HAlign::Right) {
        left = at.x - extent.width;
    }
    int top = at.y;
    if (vertical == VAlign::Baseline) {
        top = at.y - ascent;
    } else if (vertical == VAlign::Bottom) {
        top = at.y - extent.height;
    }
    return {left, top, left + extent.width, top + extent.height};
}

} // namespace framework
