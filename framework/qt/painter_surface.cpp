#include "framework/qt/painter_surface.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QPaintDevice>
#include <QPen>

namespace framework {

namespace {
QColor ToQColor(Color c) {
    return QColor(c.r, c.g, c.b);
}

QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

Qt::PenStyle ToQtStyle(PenStyle style) {
    switch (style) {
    case PenStyle::Dash:
        return Qt::DashLine;
    case PenStyle::Dot:
        return Qt::DotLine;
    case PenStyle::None:
        return Qt::NoPen;
    case PenStyle::Solid:
        break;
    }
    return Qt::SolidLine;
}
} // namespace

QFont PainterSurface::StockQFont(StockFont font) {
    QFont f = font == StockFont::Fixed ? QFontDatabase::systemFont(QFontDatabase::FixedFont)
                                       : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    f.setPixelSize(kFontPixelHeight);
    return f;
}

PainterSurface::PainterSurface(QPaintDevice& device)
    : painter_(&device), font_(StockQFont(StockFont::Fixed)) {
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setFont(font_);
    SetPen(Pen{});
}

PainterSurface::~PainterSurface() {
    if (painter_.isActive()) {
        painter_.end();
    }
}

void PainterSurface::SetPen(const Pen& pen) {
    QPen qpen(ToQColor(pen.color));
    qpen.setStyle(ToQtStyle(pen.style));
    qpen.setWidth(pen.width);
    qpen.setCosmetic(pen.width == 0);
    painter_.setPen(qpen);
    penVisible_ = pen.style != PenStyle::None;
}

void PainterSurface::SetFont(StockFont font) {
    font_ = StockQFont(font);
    painter_.setFont(font_);
}

void PainterSurface::SetTextAlign(HAlign horizontal, VAlign vertical) {
    hAlign_ = horizontal;
    vAlign_ = vertical;
}

void PainterSurface::SetMapping(const Mapping& m) {
    painter_.setWindow(m.windowOrigin.x, m.windowOrigin.y, m.windowExtent.width,
                       m.windowExtent.height);
    painter_.setViewport(m.viewportOrigin.x, m.viewportOrigin.y, m.viewportExtent.width,
                         m.viewportExtent.height);
    painter_.setViewTransformEnabled(true);
}

TextMetrics PainterSurface::Metrics() const {
    const QFontMetrics fm(font_);
    return {fm.height(), fm.ascent(), fm.descent(), fm.averageCharWidth(), fm.leading()};
}

Size PainterSurface::TextExtent(std::string_view text) const {
    const QFontMetrics fm(font_);
    return {fm.horizontalAdvance(ToQString(text)), fm.height()};
}

void PainterSurface::DrawText(Point at, std::string_view text) {
    const QFontMetrics fm(font_);
    const Rect box = AlignedTextBox(at, TextExtent(text), fm.ascent(), hAlign_, vAlign_);
    painter_.fillRect(QRect(box.left, box.top, box.Width(), box.Height()), ToQColor(background_));
    const QPen pen = painter_.pen();
    painter_.setPen(ToQColor(textColor_));
    painter_.drawText(QPoint(box.left, box.top + fm.ascent()), ToQString(text));
    painter_.setPen(pen);
}

void PainterSurface::LineTo(Point to) {
    if (penVisible_) {
        painter_.drawLine(position_.x, position_.y, to.x, to.y);
    }
    position_ = to;
}

void PainterSurface::DrawRectangle(const Rect& rect) {
    if (!penVisible_ || rect.Width() <= 0 || rect.Height() <= 0) {
        return;
    }
    // A stroked QRect covers one unit more than its size; keep right and bottom exclusive.
    painter_.save();
    painter_.setBrush(Qt::NoBrush);
    painter_.drawRect(QRect(rect.left, rect.top, rect.Width() - 1, rect.Height() - 1));
    painter_.restore();
}

void PainterSurface::FillRect(const Rect& rect, Color color) {
    painter_.fillRect(QRect(rect.left, rect.top, rect.Width(), rect.Height()), ToQColor(color));
}

bool RenderPng(Size size, Color background, const std::function<void(Surface&)>& draw,
               const QString& path) {
    if (size.width <= 0 || size.height <= 0) {
        return false;
    }
    QImage image(size.width, size.height, QImage::Format_RGB32);
    image.fill(ToQColor(background));
    {
        PainterSurface surface(image);
        draw(surface);
    }
    return image.save(path, "PNG");
}

} // namespace framework
