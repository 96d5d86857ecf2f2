#pragma once
// A value drawn in a field of its own. The field is cleared in the background colour before
// the text goes in, so that a shorter text never leaves letters of a longer one behind: opaque
// texts cover only their own width, and blanks of a proportional font are narrower than the
// letters they replace.

#include "framework/surface.h"

#include <string_view>

namespace display {

// Clears the field `width` logical units wide at `at`, placed by the surface's text alignment
// and as high as the current font, in `background`; then draws `text` at `at`.
void DrawFieldText(framework::Surface& surface, framework::Point at, int width,
                   std::string_view text, framework::Color background);

// The width of a field of `cells` characters in the current font: its widest character each.
int FieldWidth(const framework::Surface& surface, int cells);

// The cursor blocks' value fields: wide enough for the widest value they show.
inline constexpr int kCursorValueCells = 14;

// What both views draw on, behind the readout panel's fields.
inline constexpr framework::Color kReadoutBackground{255, 255, 255};

} // namespace display
