#pragma once
// The surface over a QPainter: a view's window image, a printer page or a PNG image.

#include "framework/qt/surface.h"

#include <QFont>
#include <QPainter>
#include <QString>
#include <functional>

class QPaintDevice;

namespace framework {

class PainterSurface : public Surface {
public:
    // Paints on `device` until the surface is destroyed.
    explicit PainterSurface(QPaintDevice& device);
    ~PainterSurface() override;
    PainterSurface(const PainterSurface&) = delete;
    PainterSurface& operator=(const PainterSurface&) = delete;

    // Pixel height of both stock fonts in logical units.
    static constexpr int kFontPixelHeight = 13;
    static QFont StockQFont(StockFont font);

    void SetPen(const Pen& pen) override;
    void SetFont(StockFont font) override;
    void SetTextAlign(HAlign horizontal, VAlign vertical) override;
    void SetTextColor(Color color) override { textColor_ = color; }
    void SetBackgroundColor(Color color) override { background_ = color; }
    void SetMapping(const Mapping& mapping) override;
    TextMetrics Metrics() const override;
    Size TextExtent(std::string_view text) const override;
    void DrawText(Point at, std::string_view text) override;
    void MoveTo(Point to) override { position_ = to; }
    void LineTo(Point to) override;
    void DrawRectangle(const Rect& rect) override;
    void FillRect(const Rect& rect, Color color) override;

    QPainter& painter() { return painter_; }

private:
    QPainter painter_;
    QFont font_;
    bool penVisible_ = true;
    HAlign hAlign_ = HAlign::Left;
    VAlign vAlign_ = VAlign::Top;
    Color textColor_{};
    Color background_{255, 255, 255};
    Point position_;
};

// Draws on a fresh image of `size` filled with `background` and saves it as a PNG file.
bool RenderPng(Size size, Color background, const std::function<void(Surface&)>& draw,
               const QString& path);

} // namespace framework
