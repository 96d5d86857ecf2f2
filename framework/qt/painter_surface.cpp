#include "framework/qt/painter_surface.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QBrush>
#include <QPaintDevice>
#include <QPen>
#include <QRectF>
#include <QSizeF>
#include <QStaticText>
#include <QTextLayout>
#include <QTransform>
#include <algorithm>
#include <string>
#include <unordered_map>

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
    if (wholeUnits_) {
        qpen.setWidth(std::max(1, pen.width));
        qpen.setCosmetic(false);
    } else {
        qpen.setWidth(pen.width);
        qpen.setCosmetic(pen.width == 0);
    }
    painter_.setPen(qpen);
}

void PainterSurface::DrawScaled(bool wholeUnits) {
    scaled_ = true;
    wholeUnits_ = wholeUnits;
    SetPen(pen_);
}

namespace {
// The middle of a page unit: a stroke one unit wide with square caps drawn through it covers
// the whole unit, as a thin line covers its pixel at 100 %.
QPointF UnitCentre(Point p) {
    return QPointF(p.x + 0.5, p.y + 0.5);
}
} // namespace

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
    // The texts are ASCII: the font's own maximum would count glyphs no text ever uses. The
    // stock fonts never change, so their metrics are taken once.
    static const auto metricsOf = [](StockFont font) {
        const QFontMetrics fm(StockQFont(font));
        return TextMetrics{fm.height(),           fm.ascent(),  fm.descent(),
                           fm.averageCharWidth(), fm.leading(), WidestAscii(StockQFont(font))};
    };
    static const TextMetrics fixed = metricsOf(StockFont::Fixed);
    static const TextMetrics proportional = metricsOf(StockFont::Proportional);
    return font_ == StockFont::Fixed ? fixed : proportional;
}

Size PainterSurface::TextExtent(std::string_view text) const {
    // Measuring shapes the text, which costs more than drawing a trace segment; the views
    // measure the same labels and readings at every sweep, so the widths are kept per font.
    // The stock fonts never change, so a kept width stays true. Surfaces are drawn on the
    // user-interface thread only.
    struct Widths {
        std::unordered_map<std::string, int> byText;
        int height = 0;
    };
    static Widths widths[2];
    Widths& cache = widths[font_ == StockFont::Fixed ? 0 : 1];
    const std::string key(text);
    if (auto it = cache.byText.find(key); it != cache.byText.end()) {
        return {it->second, cache.height};
    }
    const QFontMetrics fm(StockQFont(font_));
    constexpr std::size_t kKeptWidths = 4096;
    if (cache.byText.size() >= kKeptWidths) {
        cache.byText.clear();
    }
    const int width = fm.horizontalAdvance(ToQString(text));
    cache.height = fm.height();
    cache.byText.emplace(key, width);
    return {width, cache.height};
}

namespace {
// Laid-out texts for drawing on images. A view draws the same labels and readings at every
// sweep, and laying out a text costs more than drawing it; a laid-out text draws the same
// pixels as drawing the text anew. Surfaces are drawn on the user-interface thread only.
const QStaticText& LaidOutText(StockFont font, const QString& text) {
    static QHash<QString, QStaticText> kept[2];
    QHash<QString, QStaticText>& cache = kept[font == StockFont::Fixed ? 0 : 1];
    auto it = cache.find(text);
    if (it == cache.end()) {
        constexpr qsizetype kKeptTexts = 2048;
        if (cache.size() >= kKeptTexts) {
            cache.clear();
        }
        QStaticText laidOut(text);
        laidOut.setTextFormat(Qt::PlainText);
        laidOut.setPerformanceHint(QStaticText::AggressiveCaching);
        laidOut.prepare(QTransform(), PainterSurface::StockQFont(font));
        it = cache.insert(text, laidOut);
    }
    return *it;
}

// The glyphs of a text, shaped once, placed from a baseline origin; for drawing under a scale,
// where a laid-out static text would be laid out again for the scaled font. Surfaces are
// drawn on the user-interface thread only.
const QList<QGlyphRun>& ShapedText(StockFont font, const QString& text) {
    static QHash<QString, QList<QGlyphRun>> kept[2];
    QHash<QString, QList<QGlyphRun>>& cache = kept[font == StockFont::Fixed ? 0 : 1];
    auto it = cache.find(text);
    if (it == cache.end()) {
        constexpr qsizetype kKeptTexts = 2048;
        if (cache.size() >= kKeptTexts) {
            cache.clear();
        }
        QTextLayout layout(text, PainterSurface::StockQFont(font));
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        QList<QGlyphRun> runs = layout.glyphRuns();
        for (QGlyphRun& run : runs) {
            QList<QPointF> positions = run.positions();
            for (QPointF& p : positions) {
                p.ry() -= line.ascent();
            }
            run.setPositions(positions);
        }
        it = cache.insert(text, runs);
    }
    return *it;
}
} // namespace

void PainterSurface::DrawText(Point at, std::string_view text) {
    const int ascent = Metrics().ascent;
    const Rect box = AlignedTextBox(at, TextExtent(text), ascent, hAlign_, vAlign_);
    Touch(box, 0);
    painter_.fillRect(QRect(box.left, box.top, box.Width(), box.Height()), ToQColor(background_));
    const QPen pen = painter_.pen();
    painter_.setPen(ToQColor(textColor_));
    const QString qtext = ToQString(text);
    // Only on images under a plain shift: on paper, in vector files and under a scale the text
    // is laid out for that device as usual.
    if (painter_.device()->devType() == QInternal::Image &&
        painter_.combinedTransform().type() <= QTransform::TxTranslate) {
        painter_.drawStaticText(QPoint(box.left, box.top), LaidOutText(font_, qtext));
    } else if (scaled_) {
        // Scaled glyphs may reach past the scaled box; a pixel outside it would never be
        // covered again when the text changes.
        painter_.save();
        painter_.setClipRect(QRect(box.left, box.top, box.Width(), box.Height()),
                             Qt::IntersectClip);
        for (const QGlyphRun& run : ShapedText(font_, qtext)) {
            painter_.drawGlyphRun(QPointF(box.left, box.top + ascent), run);
        }
        painter_.restore();
    } else {
        painter_.drawText(QPoint(box.left, box.top + ascent), qtext);
    }
    painter_.setPen(pen);
}

void PainterSurface::Touch(const Rect& logical, int margin) {
    if (!tracking_) {
        return;
    }
    const QRectF area(QPointF(logical.left, logical.top), QPointF(logical.right, logical.bottom));
    const QRect device = painter_.combinedTransform().mapRect(area).toAlignedRect().normalized();
    drawn_ |= device.adjusted(-margin, -margin, margin + 1, margin + 1);
}

void PainterSurface::TouchStroke(int left, int top, int right, int bottom) {
    // A stroke covers its end points and half the pen either side; a thin pen's pixel may
    // fall on either side of a mapped coordinate.
    if (tracking_ && pen_.style != PenStyle::None) {
        Touch(Rect{left, top, right, bottom}, 2 + pen_.width);
    }
}

void PainterSurface::FillUnits(const std::vector<QRectF>& units) {
    if (units.empty()) {
        return;
    }
    const QPen pen = painter_.pen();
    const QBrush brush = painter_.brush();
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(pen.color());
    painter_.drawRects(units.data(), static_cast<int>(units.size()));
    painter_.setBrush(brush);
    painter_.setPen(pen);
}

bool PainterSurface::FillUnitLine(Point from, Point to) {
    if (from.x != to.x && from.y != to.y) {
        return false;
    }
    // Along a row or a column a stroke one unit wide through the unit centres, with its
    // square caps, covers whole units: filling them takes the raster engine's rectangle path,
    // far cheaper than a wide stroke, and covers what a fill over the same units covers.
    const bool across = from.y == to.y;
    const int first = across ? std::min(from.x, to.x) : std::min(from.y, to.y);
    const int last = across ? std::max(from.x, to.x) : std::max(from.y, to.y);
    const int fixed = across ? from.y : from.x;
    const auto unitsFrom = [&](double start, double end) {
        return across ? QRectF(start, fixed, end - start, 1) : QRectF(fixed, start, 1, end - start);
    };
    if (pen_.style == PenStyle::Solid || first == last) {
        painter_.fillRect(unitsFrom(first, last + 1), ToQColor(pen_.color));
        return true;
    }
    // A dashed stroke restarts its pattern, in pen widths (one unit), at the centre of the
    // first unit; each dash, cut short at the line's end, gets its square caps. The dashes go
    // to the engine in one call.
    const QPen pen = painter_.pen();
    const QList<qreal> pattern = pen.dashPattern();
    dashes_.clear();
    const double end = last + 0.5;
    double at = first + 0.5;
    for (qsizetype i = 0; at < end; i = (i + 1) % pattern.size()) {
        const double next = std::min(at + pattern[i], end);
        if (i % 2 == 0) {
            dashes_.push_back(unitsFrom(at - 0.5, next + 0.5));
        }
        at = next;
    }
    FillUnits(dashes_);
    return true;
}

void PainterSurface::LineTo(Point to) {
    TouchStroke(std::min(position_.x, to.x), std::min(position_.y, to.y),
                std::max(position_.x, to.x), std::max(position_.y, to.y));
    if (pen_.style != PenStyle::None && !(wholeUnits_ && FillUnitLine(position_, to))) {
        if (wholeUnits_) {
            painter_.drawLine(UnitCentre(position_), UnitCentre(to));
        } else {
            painter_.drawLine(position_.x, position_.y, to.x, to.y);
        }
    }
    position_ = to;
}

void PainterSurface::DrawRectangle(const Rect& rect) {
    if (pen_.style == PenStyle::None || rect.Width() <= 0 || rect.Height() <= 0) {
        return;
    }
    TouchStroke(rect.left, rect.top, rect.right, rect.bottom);
    if (wholeUnits_ && pen_.style == PenStyle::Solid) {
        const Point corners[] = {{rect.left, rect.top},
                                 {rect.right - 1, rect.top},
                                 {rect.right - 1, rect.bottom - 1},
                                 {rect.left, rect.bottom - 1}};
        for (std::size_t i = 0; i < std::size(corners); ++i) {
            FillUnitLine(corners[i], corners[(i + 1) % std::size(corners)]);
        }
        return;
    }
    // A stroked QRect covers one unit more than its size; keep right and bottom exclusive.
    painter_.save();
    painter_.setBrush(Qt::NoBrush);
    if (wholeUnits_) {
        painter_.drawRect(QRectF(UnitCentre({rect.left, rect.top}),
                                 QSizeF(rect.Width() - 1, rect.Height() - 1)));
    } else {
        painter_.drawRect(QRect(rect.left, rect.top, rect.Width() - 1, rect.Height() - 1));
    }
    painter_.restore();
}

void PainterSurface::FillRect(const Rect& rect, Color color) {
    Touch(rect, 0);
    painter_.fillRect(QRect(rect.left, rect.top, rect.Width(), rect.Height()), ToQColor(color));
}

void PainterSurface::Polyline(const Point* points, std::size_t count) {
    if (count == 0) {
        return;
    }
    if (count > 1 && pen_.style != PenStyle::None) {
        if (tracking_) {
            const auto [minX, maxX] = std::minmax_element(
                points, points + count, [](Point a, Point b) { return a.x < b.x; });
            const auto [minY, maxY] = std::minmax_element(
                points, points + count, [](Point a, Point b) { return a.y < b.y; });
            TouchStroke(minX->x, minY->y, maxX->x, maxY->y);
        }
        if (wholeUnits_) {
            // Segment by segment, with their square caps: a trace drawn in parts, one update
            // after another, covers the pixels it covers drawn whole, as it does at 100 %.
            // Along a row or a column a solid segment's units are filled, as by LineTo.
            scaledPolyline_.clear();
            dashes_.clear();
            const bool solid = pen_.style == PenStyle::Solid;
            for (std::size_t i = 1; i < count; ++i) {
                const Point a = points[i - 1];
                const Point b = points[i];
                if (solid && a.y == b.y) {
                    dashes_.emplace_back(QPointF(std::min(a.x, b.x), a.y),
                                         QPointF(std::max(a.x, b.x) + 1, a.y + 1));
                } else if (solid && a.x == b.x) {
                    dashes_.emplace_back(QPointF(a.x, std::min(a.y, b.y)),
                                         QPointF(a.x + 1, std::max(a.y, b.y) + 1));
                } else {
                    scaledPolyline_.emplace_back(UnitCentre(a), UnitCentre(b));
                }
            }
            painter_.drawLines(scaledPolyline_.data(), static_cast<int>(scaledPolyline_.size()));
            FillUnits(dashes_);
        } else {
            polyline_.resize(count);
            for (std::size_t i = 0; i < count; ++i) {
                polyline_[i] = QPoint(points[i].x, points[i].y);
            }
            painter_.drawPolyline(polyline_.data(), static_cast<int>(count));
        }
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
