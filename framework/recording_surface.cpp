/*
 * Turns drawing calls into a list that tests can search. The setters change the current state;
 * each primitive starts in Base as a copy of that state, gets its own geometry and is appended to
 * drawn. Later changes of pen, font or mapping therefore leave earlier entries alone.
 */
#include "framework/recording_surface.h"

namespace framework {

std::vector<DrawnPrimitive> RecordingSurface::OfKind(DrawnPrimitive::Kind kind) const {
    std::vector<DrawnPrimitive> out;
    for (const DrawnPrimitive& p : drawn) {
        if (p.kind == kind) {
            out.push_back(p);
        }
    }
    return out;
}

std::vector<std::string> RecordingSurface::Texts() const {
    std::vector<std::string> out;
    for (const DrawnPrimitive& p : drawn) {
        if (p.kind == DrawnPrimitive::Kind::Text) {
            out.push_back(p.text);
        }
    }
    return out;
}

void RecordingSurface::SetTextAlign(HAlign horizontal, VAlign vertical) {
    hAlign_ = horizontal;
    vAlign_ = vertical;
}

TextMetrics RecordingSurface::Metrics() const {
    const int width = font_ == StockFont::Fixed ? kFixedCharWidth : kProportionalCharWidth;
    return {kAscent + kDescent, kAscent, kDescent, width, 0, width};
}

Size RecordingSurface::TextExtent(std::string_view text) const {
    const TextMetrics m = Metrics();
    // Counts bytes, not characters: "abc" in the fixed font is 3 * 8 = 24 wide and 13 + 3 = 16
    // high, while a two-byte UTF-8 character takes two cells.
    return {static_cast<int>(text.size()) * m.averageCharWidth, m.height};
}

DrawnPrimitive RecordingSurface::Base(DrawnPrimitive::Kind kind) const {
    DrawnPrimitive p;
    p.kind = kind;
    p.pen = pen_;
    p.font = font_;
    p.hAlign = hAlign_;
    p.vAlign = vAlign_;
    p.color = textColor_;
    p.background = background_;
    p.mapping = mapping_;
    return p;
}

void RecordingSurface::DrawText(Point at, std::string_view text) {
    DrawnPrimitive p = Base(DrawnPrimitive::Kind::Text);
    p.from = at;
    p.text = std::string(text);
    // The extent depends on the font in force, so the box matches what the code under test
    // measured only if it measured with the same font.
    p.rect = AlignedTextBox(at, TextExtent(text), kAscent, hAlign_, vAlign_);
    drawn.push_back(std::move(p));
}

void RecordingSurface::LineTo(Point to) {
    DrawnPrimitive p = Base(DrawnPrimitive::Kind::Line);
    p.from = position_;
    p.to = to;
    drawn.push_back(std::move(p));
    // The end becomes the next start, so successive calls join into a path.
    position_ = to;
}

void RecordingSurface::DrawRectangle(const Rect& rect) {
    DrawnPrimitive p = Base(DrawnPrimitive::Kind::Rectangle);
    p.rect = rect;
    drawn.push_back(std::move(p));
}

void RecordingSurface::FillRect(const Rect& rect, Color color) {
    DrawnPrimitive p = Base(DrawnPrimitive::Kind::Fill);
    p.rect = rect;
    // Replaces the text colour that Base put in this field.
    p.color = color;
    drawn.push_back(std::move(p));
}

void RecordingSurface::Polyline(const Point* points, std::size_t count) {
    // No primitive kind stands for a polyline, so this counter is the only trace that the lines
    // came from one call.
    ++polylines;
    Surface::Polyline(points, count);
}

} // namespace framework
