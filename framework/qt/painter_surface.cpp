#include "framework/qt/painter_surface.h"

#include <QFontMetrics>
#include <QImage>
#include <QPaintDevice>
#include <QPen>
#include <algorithm>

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

QFont MakeStockFont(StockFont font) {
    const bool fixed = font == StockFont::Fixed;
    QFont f(QString::fromLatin1(fixed ? PainterSurface::kFixedFamily
                                      : PainterSurface::kProportionalFamily));
    f.setStyleHint(
        fixed ? QFont::TypeWriter : QFont::SansSerif,
        static_cast<QFont::StyleStrategy>(QFont::NoAntialias | QFont::NoSubpixelAntialias));
    f.setFixedPitch(fixed);
    f.setPixelSize(PainterSurface::kFontPixelHeight);
    f.setHintingPreference(QFont::PreferFullHinting);
    f.setKerning(false);
    return f;
}

int WidestAscii(const QFont& font) {
    const QFontMetrics fm(font);
    int widest = 0;
    for (char c = ' '; c <= '~'; ++c) {
        widest = std::max(widest, fm.horizontalAdvance(QChar::fromLatin1(c)));
    }
    return widest;
}
} // namespace

const QFont& PainterSurface::StockQFont(StockFont font) {
    // Made once, after the application exists: a font lookup per surface would cost more than
    // the few lines an incremental update draws. Never destroyed, so that no font outlives the
    // application's font cache.
    static const QFont* const fixed = new QFont(MakeStockFont(StockFont::Fixed));
    static const QFont* const proportional = new QFont(MakeStockFont(StockFont::Proportional));
    return font == StockFont::Fixed ? *fixed : *proportional;
}

PainterSurface::PainterSurface(QPaintDevice& device) : painter_(&device) {
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setRenderHint(QPainter::TextAntialiasing, false);
    painter_.setFont(StockQFont(font_));
    SetPen(Pen{});
}

PainterSurface::~PainterSurface() {
    if (painter_.isActive()) {
        painter_.end();
    }
}

void PainterSurface::SetPen(const Pen& pen) {
    pen_ = pen;
    QPen qpen(ToQColor(pen.color));
    qpen.setStyle(ToQtStyle(pen.style));
    qpen.setWidth(pen.width);
    qpen.setCosmetic(pen.width == 0);
    painter_.setPen(qpen);
}

void PainterSurface::SetFont(StockFont font) {
    font_ = font;
    painter_.setFont(StockQFont(font));
}

void PainterSurface::SetTextAlign(HAlign horizontal, VAlign vertical) {
    hAlign_ = horizontal;
    vAlign_ = vertical;
}

void PainterSurface::SetMapping(const Mapping& m) {
    mapping_ = m;
    painter_.setWindow(m.windowOrigin.x, m.windowOrigin.y, m.windowExtent.width,
                       m.windowExtent.height);
    painter_.setViewport(m.viewportOrigin.x, m.viewportOrigin.y, m.viewportExtent.width,
                         m.viewportExtent.height);
    painter_.setViewTransformEnabled(true);
}

TextMetrics PainterSurface::Metrics() const {
    const QFontMetrics fm(StockQFont(font_));
    // The texts are ASCII: the font's own maximum would count glyphs no text ever uses.
    static const int fixedMax = WidestAscii(StockQFont(StockFont::Fixed));
    static const int proportionalMax = WidestAscii(StockQFont(StockFont::Proportional));
    const int widest = font_ == StockFont::Fixed ? fixedMax : proportionalMax;
    return {fm.height(), fm.ascent(), fm.descent(), fm.averageCharWidth(), fm.leading(), widest};
}

Size PainterSurface::TextExtent(std::string_view text) const {
    const QFontMetrics fm(StockQFont(font_));
    return {fm.horizontalAdvance(ToQString(text)), fm.height()};
}

void PainterSurface::DrawText(Point at, std::string_view text) {
    const QFontMetrics fm(StockQFont(font_));
    const Rect box = AlignedTextBox(at, TextExtent(text), fm.ascent(), hAlign_, vAlign_);
    painter_.fillRect(QRect(box.left, box.top, box.Width(), box.Height()), ToQColor(background_));
    const QPen pen = painter_.pen();
    painter_.setPen(ToQColor(textColor_));
    painter_.drawText(QPoint(box.left, box.top + fm.ascent()), ToQString(text));
    painter_.setPen(pen);
}

void PainterSurface::LineTo(Point to) {
    if (pen_.style != PenStyle::None) {
        painter_.drawLine(position_.x, position_.y, to.x, to.y);
    }
    position_ = to;
}

void PainterSurface::DrawRectangle(const Rect& rect) {
    if (pen_.style == PenStyle::None || rect.Width() <= 0 || rect.Height() <= 0) {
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

void PainterSurface::Polyline(const Point* points, std::size_t count) {
    if (count == 0) {
        return;
    }
    if (count > 1 && pen_.style != PenStyle::None) {
        polyline_.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            polyline_[i] = QPoint(points[i].x, points[i].y);
        }
        painter_.drawPolyline(polyline_.data(), static_cast<int>(count));
    }
    position_ = points[count - 1];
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
