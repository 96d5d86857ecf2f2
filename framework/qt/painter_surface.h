#pragma once
// The surface over a QPainter: a view's window image, a printer page or a PNG image.

#include "framework/surface.h"

#include <QFont>
#include <QPainter>
#include <QPoint>
#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QRect>
#include <QString>
#include <functional>
#include <vector>

class QPaintDevice;

namespace framework {

class PainterSurface : public Surface {
public:
    // Paints on `device` until the surface is destroyed.
    explicit PainterSurface(QPaintDevice& device);
    ~PainterSurface() override;
    PainterSurface(const PainterSurface&) = delete;
    PainterSurface& operator=(const PainterSurface&) = delete;

    // The stock fonts are pinned to named families at one pixel size, drawn without
    // antialiasing and with a fixed hinting preference, so that a picture is the same on
    // every machine that has the families (Debian's fonts-dejavu-core).
    static constexpr int kFontPixelHeight = 13;
    static constexpr const char* kFixedFamily = "DejaVu Sans Mono";
    static constexpr const char* kProportionalFamily = "DejaVu Sans";
    static const QFont& StockQFont(StockFont font);

    // False when painting could not start on the device (e.g. a printer whose file cannot be
    // written).
    bool IsActive() const { return painter_.isActive(); }

    void SetPen(const Pen& pen) override;
    void SetFont(StockFont font) override;
    void SetTextAlign(HAlign horizontal, VAlign vertical) override;
    void SetTextColor(Color color) override { textColor_ = color; }
    void SetBackgroundColor(Color color) override { background_ = color; }
    void SetMapping(const Mapping& mapping) override;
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
    void Polyline(const Point* points, std::size_t count) override;

    QPainter& painter() { return painter_; }

    // For a window shown at another scale than 100 %: texts keep within the box their opaque
    // background fills, so the next text over them hides them whole. With `wholeUnits` (a
    // page unit one device pixel or more) a line of width 0 becomes one page unit wide and
    // covers the same units as a rectangle filled over it, so that redrawing it in the
    // background colour erases it; otherwise it stays one device pixel wide.
    void DrawScaled(bool wholeUnits);

    // Keeps, from now on, the device rectangle that the drawing touches (strokes with a
    // margin for the pen), so that a window repaints only that part.
    void TrackDrawnArea() { tracking_ = true; }
    const QRect& DrawnArea() const { return drawn_; }

private:
    void Touch(const Rect& logical, int margin);
    void TouchStroke(int left, int top, int right, int bottom);
    // With whole units: a line along a row or a column as filled units; false for others.
    bool FillUnitLine(Point from, Point to);
    // Rectangles of page units filled in the pen's colour, in one call.
    void FillUnits(const std::vector<QRectF>& units);

    QPainter painter_;
    StockFont font_ = StockFont::Fixed;
    Pen pen_;
    HAlign hAlign_ = HAlign::Left;
    VAlign vAlign_ = VAlign::Top;
    Color textColor_{};
    Color background_{255, 255, 255};
    Mapping mapping_;
    Point position_;
    std::vector<QPoint> polyline_; // reused by Polyline
    std::vector<QLineF> scaledPolyline_; // reused by Polyline on a scaled window
    std::vector<QRectF> dashes_;         // reused by FillUnitLine and Polyline
    bool scaled_ = false;     // texts are clipped to their boxes
    bool wholeUnits_ = false; // thin lines cover whole page units
    bool tracking_ = false;
    QRect drawn_;
};

// Draws on a fresh image of `size` filled with `background` and saves it as a PNG file.
bool RenderPng(Size size, Color background, const std::function<void(Surface&)>& draw,
               const QString& path);

} // namespace framework
