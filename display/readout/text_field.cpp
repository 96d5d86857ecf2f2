/*
 * Clears a box sized from the surface's current font and alignment, then writes the text over it,
 * so callers must select both first.
 */
#include "display/readout/text_field.h"

namespace display {

void DrawFieldText(framework::Surface& surface, framework::Point at, int width,
                   std::string_view text, framework::Color background) {
    const framework::TextMetrics metrics = surface.Metrics();
    const framework::Rect field = framework::AlignedTextBox(
        at, {width, metrics.height}, metrics.ascent, surface.TextHAlign(), surface.TextVAlign());
    surface.FillRect(field, background);
    surface.DrawText(at, text);
}

int FieldWidth(const framework::Surface& surface, int cells) {
    // Fourteen cells with a widest character of 9 units give 126.
    return cells * surface.Metrics().maxCharWidth;
}

} // namespace display
