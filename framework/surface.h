#pragma once
// A drawing surface: the one interface views draw through, on screen, on paper or in a test.
// Coordinates are logical units; the window/viewport mapping turns them into device units
// (on screen with the identity mapping one unit is one pixel and y grows downwards).

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace framework {

struct Color {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    friend bool operator==(const Color&, const Color&) = default;
};

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    int width = 0;
    int height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// Right and bottom are exclusive.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

enum class PenStyle { Solid, Dash, Dot, None };

// Width 0 is the thinnest line the device can draw, whatever the mapping.
struct Pen {
    PenStyle style = PenStyle::Solid;
    Color color{};
    int width = 0;
    friend bool operator==(const Pen&, const Pen&) = default;
};

enum class StockFont { Fixed, Proportional };

// Where the reference point of a text lies on the text's box.
enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Baseline, Bottom };

struct TextMetrics {
    int height = 0; // ascent + descent
    int ascent = 0;
    int descent = 0;
    int averageCharWidth = 0;
    int externalLeading = 0;
    int maxCharWidth = 0; // the widest printable ASCII character
};

// Logical window origin and extent mapped onto a device viewport origin and extent.
struct Mapping {
    Point windowOrigin{0, 0};
    Size windowExtent{1, 1};
    Point viewportOrigin{0, 0};
    Size viewportExtent{1, 1};
    friend bool operator==(const Mapping&, const Mapping&) = default;

    Point ToDevice(Point p) const;
    static Mapping Identity() { return {}; }
};

class Surface {
public:
    virtual ~Surface() = default;

    virtual void SetPen(const Pen& pen) = 0;
    virtual void SetFont(StockFont font) = 0;
    virtual void SetTextAlign(HAlign horizontal, VAlign vertical) = 0;
    virtual void SetTextColor(Color color) = 0;
    // The colour behind every text: texts are drawn opaque, so a text written over an older
    // one replaces it.
    virtual void SetBackgroundColor(Color color) = 0;
    virtual void SetMapping(const Mapping& mapping) = 0;

    // What is in force, so that an operation can put back what it found.
    virtual Pen CurrentPen() const = 0;
    virtual HAlign TextHAlign() const = 0;
    virtual VAlign TextVAlign() const = 0;
    virtual Color TextColor() const = 0;
    virtual Mapping CurrentMapping() const = 0;

    // In logical units, for the current font.
    virtual TextMetrics Metrics() const = 0;
    virtual Size TextExtent(std::string_view text) const = 0;

    virtual void DrawText(Point at, std::string_view text) = 0;
    virtual void MoveTo(Point to) = 0;
    // A line with the current pen from the current position to `to`, which becomes current.
    virtual void LineTo(Point to) = 0;
    // The outline of the rectangle with the current pen.
    virtual void DrawRectangle(const Rect& rect) = 0;
    virtual void FillRect(const Rect& rect, Color color) = 0;
    // Lines with the current pen through `count` points, as MoveTo to the first and LineTo to
    // each following one; the last point becomes current. Backends may draw it in one call.
    virtual void Polyline(const Point* points, std::size_t count);

    void DrawLine(Point from, Point to) {
        MoveTo(from);
        LineTo(to);
    }
};

// Selects a pen for one operation and puts back the one it found.
class PenScope {
public:
    PenScope(Surface& surface, const Pen& pen) : surface_(surface), old_(surface.CurrentPen()) {
        surface_.SetPen(pen);
    }
    ~PenScope() { surface_.SetPen(old_); }
    PenScope(const PenScope&) = delete;
    PenScope& operator=(const PenScope&) = delete;

private:
    Surface& surface_;
    Pen old_;
};

// The box a text of `extent` occupies when drawn at `at` with the given alignment.
Rect AlignedTextBox(Point at, Size extent, int ascent, HAlign horizontal, VAlign vertical);

} // namespace framework
