#pragma once
// A surface that records what is drawn on it, for tests: every primitive with the pen, font,
// colours and logical coordinates in force. Text metrics are fixed (every character is one
// cell of the font), so layouts are predictable.

#include "framework/surface.h"

#include <string>
#include <vector>

namespace framework {

struct DrawnPrimitive {
    enum class Kind { Line, Rectangle, Fill, Text };
    Kind kind = Kind::Line;
    Pen pen;          // lines and rectangles
    Point from;       // lines: start; texts: reference point
    Point to;         // lines: end
    Rect rect;        // rectangles and fills; texts: the opaque box
    Color color;      // fills: fill colour; texts: text colour
    Color background; // texts
    StockFont font = StockFont::Fixed;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    std::string text;
    Mapping mapping;
};

class RecordingSurface : public Surface {
public:
    // Cell sizes of the two stock fonts.
    static constexpr int kFixedCharWidth = 8;
    static constexpr int kProportionalCharWidth = 7;
    static constexpr int kAscent = 13;
    static constexpr int kDescent = 3;

    std::vector<DrawnPrimitive> drawn;
    int polylines = 0; // Polyline calls; their segments are in `drawn` as lines

    // The primitives of one kind, in drawing order.
    std::vector<DrawnPrimitive> OfKind(DrawnPrimitive::Kind kind) const;
    // The texts drawn, in order.
    std::vector<std::string> Texts() const;

    void SetPen(const Pen& pen) override { pen_ = pen; }
    void SetFont(StockFont font) override { font_ = font; }
    void SetTextAlign(HAlign horizontal, VAlign vertical) override;
    void SetTextColor(Color color) override { textColor_ = color; }
    void SetBackgroundColor(Color color) override { background_ = color; }
    void SetMapping(const Mapping& mapping) override { mapping_ = mapping; }
    Pen CurrentPen() const override { return pen_; }
    HAlign TextHAlign() const override { return hAlign_; }
    VAlign TextVAlign() const override { return vAlign_; }
    Color TextColor() const override { return textColor_; }
    Mapping CurrentMapping() const override { return mapping_; }
    TextMetrics Metrics() const override;
    Size TextExtent(std::string_view text) const override;
    void DrawText(Point at, std::string_view text) override;
    void MoveTo(Point to) override { position_ = to; }
    void LineTo(Point to) override;
    void DrawRectangle(const Rect& rect) override;
    void FillRect(const Rect& rect, Color color) override;
    // Recorded as its segments, one line each, so that every point shows.
    void Polyline(const Point* points, std::size_t count) override;

    StockFont CurrentFont() const { return font_; }
    Point CurrentPosition() const { return position_; }

private:
    DrawnPrimitive Base(DrawnPrimitive::Kind kind) const;

    Pen pen_;
    StockFont font_ = StockFont::Fixed;
    HAlign hAlign_ = HAlign::Left;
    VAlign vAlign_ = VAlign::Top;
    Color textColor_{};
    Color background_{255, 255, 255};
    Mapping mapping_;
    Point position_;
};

} // namespace framework
