#include "framework/qt/scrolling_view.h"

#include "framework/qt/painter_surface.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTransform>
#include <algorithm>
#include <cmath>

namespace framework {

class ScrollingView::Canvas : public QWidget {
public:
    explicit Canvas(ScrollingView& view) : QWidget(&view), view_(view) {
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        const QRect r = event->rect();
        const qreal dpr = view_.ratio_;
        painter.drawImage(QRectF(r), view_.image_,
                          QRectF(r.x() * dpr, r.y() * dpr, r.width() * dpr, r.height() * dpr));
    }
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        view_.CanvasResized();
    }
    void mousePressEvent(QMouseEvent* event) override { view_.DeliverMouse(*event); }
    void mouseReleaseEvent(QMouseEvent* event) override { view_.DeliverMouse(*event); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { view_.DeliverMouse(*event); }
    void mouseMoveEvent(QMouseEvent* event) override { view_.DeliverMouse(*event); }

private:
    ScrollingView& view_;
};

namespace {
// Shows the window image when drawing on it ends. Only the rectangle that was drawn on is
// repainted in the window: an incremental update touches a small part of a large view.
class WindowImageSurface : public PainterSurface {
public:
    WindowImageSurface(QImage& image, QWidget& canvas, const QTransform& transform, qreal ratio,
                       bool whole)
        : PainterSurface(image), canvas_(canvas), whole_(whole), ratio_(ratio) {
        painter().setWorldTransform(transform);
        if (transform.type() > QTransform::TxTranslate) {
            DrawScaled(transform.m11() >= 1.0 && transform.m22() >= 1.0);
        }
        if (!whole_) {
            TrackDrawnArea();
        }
    }
    ~WindowImageSurface() override {
        painter().end();
        if (whole_) {
            canvas_.update();
        } else if (!DrawnArea().isEmpty()) {
            // The image is in device pixels, the window in device-independent ones.
            const QRectF area(DrawnArea());
            canvas_.update(
                QRectF(area.topLeft() / ratio_, area.size() / ratio_).toAlignedRect());
        }
    }
private:
    QWidget& canvas_;
    bool whole_;
    qreal ratio_;
};

double FixedScale(Zoom zoom) {
    switch (zoom) {
    case Zoom::Percent150:
        return 1.5;
    case Zoom::Percent200:
        return 2.0;
    case Zoom::Percent100:
    case Zoom::Fit:
        break;
    }
    return 1.0;
}

constexpr double kSmallestFit = 0.5;

// Window pixels that `units` page units cover at `scale`; a scale worked out from a width
// must give back that width, whatever the rounding of the division.
int Shown(int units, double scale) {
    return static_cast<int>(std::ceil(units * scale - 1e-6));
}
} // namespace

ScrollingView::ScrollingView(Document& document, QWidget* parent)
    : ViewWidget(document, parent), canvas_(new Canvas(*this)),
      horizontal_(new QScrollBar(Qt::Horizontal, this)),
      vertical_(new QScrollBar(Qt::Vertical, this)), image_(1, 1, QImage::Format_RGB32) {
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(canvas_, 0, 0);
    layout->addWidget(vertical_, 0, 1);
    layout->addWidget(horizontal_, 1, 0);
    horizontal_->setFocusPolicy(Qt::NoFocus);
    vertical_->setFocusPolicy(Qt::NoFocus);
    horizontal_->hide();
    vertical_->hide();
    image_.fill(QColor(background_.r, background_.g, background_.b));
    connect(horizontal_, &QScrollBar::valueChanged, this, [this] { InvalidateErase(); });
    connect(vertical_, &QScrollBar::valueChanged, this, [this] { InvalidateErase(); });
}

ScrollingView::~ScrollingView() = default;

void ScrollingView::SetTotalSize(Size size) {
    totalSize_ = size;
    UpdateScale();
}

void ScrollingView::SetZoom(Zoom zoom) {
    if (zoom == zoom_) {
        return;
    }
    zoom_ = zoom;
    UpdateScale();
    InvalidateErase();
}

QSize ScrollingView::sizeHint() const {
    // A window opens as large as its page at a fixed zoom; a window that fits is not yet sized.
    const double scale = FixedScale(zoom_);
    return totalSize_.width > 0 ? QSize(Shown(totalSize_.width, scale),
                                        Shown(totalSize_.height, scale))
                                : QSize(320, 240);
}

Point ScrollingView::ScrollPosition() const {
    return {static_cast<int>(std::lround(horizontal_->value() / scale_)),
            static_cast<int>(std::lround(vertical_->value() / scale_))};
}

void ScrollingView::ScrollTo(Point position) {
    horizontal_->setValue(static_cast<int>(std::lround(position.x * scale_)));
    vertical_->setValue(static_cast<int>(std::lround(position.y * scale_)));
}

QWidget& ScrollingView::CanvasWidget() const {
    return *canvas_;
}

QTransform ScrollingView::DeviceTransform() const {
    QTransform transform;
    transform.scale(ratio_, ratio_);
    transform.translate(-horizontal_->value(), -vertical_->value());
    transform.scale(scale_, scale_);
    return transform;
}

std::unique_ptr<Surface> ScrollingView::WindowSurface() {
    return std::make_unique<WindowImageSurface>(image_, *canvas_, DeviceTransform(), ratio_,
                                                false);
}

void ScrollingView::InvalidateErase() {
    image_.fill(QColor(background_.r, background_.g, background_.b));
    WindowImageSurface surface(image_, *canvas_, DeviceTransform(), ratio_, true);
    OnDraw(surface);
}

void ScrollingView::DeliverMouse(QMouseEvent& event) {
    // The page unit under the middle of the pixel under the mouse, given to the view where it
    // would be at 100 %.
    const QPointF at = event.position();
    const QPointF page((std::floor(at.x()) + 0.5 + horizontal_->value()) / scale_,
                       (std::floor(at.y()) + 0.5 + vertical_->value()) / scale_);
    const Point scroll = ScrollPosition();
    const QPointF client(std::floor(page.x()) - scroll.x, std::floor(page.y()) - scroll.y);
    QMouseEvent mapped(event.type(), client + canvas_->pos(), event.scenePosition(),
                       event.globalPosition(), event.button(), event.buttons(),
                       event.modifiers(), event.pointingDevice());
    QCoreApplication::sendEvent(this, &mapped);
    // Taken here either way: passed on, the event would reach this view a second time.
    event.accept();
}

void ScrollingView::CanvasResized() {
    // The image stays at ratio 1 for the painters on it; the transform scales by the ratio.
    ratio_ = canvas_->devicePixelRatioF();
    const QSize logical = canvas_->size().expandedTo(QSize(1, 1));
    const QSize device(static_cast<int>(std::ceil(logical.width() * ratio_)),
                       static_cast<int>(std::ceil(logical.height() * ratio_)));
    if (device != image_.size()) {
        image_ = QImage(device, QImage::Format_RGB32);
    }
    UpdateScale();
    InvalidateErase();
}

void ScrollingView::UpdateScale() {
    double scale = FixedScale(zoom_);
    if (zoom_ == Zoom::Fit && totalSize_.width > 0 && totalSize_.height > 0) {
        const double across = width();
        const double down = height();
        const double whole = std::min(across / totalSize_.width, down / totalSize_.height);
        // A long page, such as a linear spectrum of many bins, is read along its length: it
        // fits the height and scrolls, rather than shrinking to a strip.
        const bool longPage = totalSize_.width > 2 * totalSize_.height;
        if (longPage && totalSize_.width > across) {
            const double barHeight = horizontal_->sizeHint().height();
            scale = (down - barHeight) / totalSize_.height;
        } else {
            scale = whole;
        }
        scale = std::max(kSmallestFit, scale);
    }
    if (scale != scale_) {
        const Point kept = ScrollPosition();
        scale_ = scale;
        UpdateScrollBars();
        ScrollTo(kept);
    } else {
        UpdateScrollBars();
    }
}

void ScrollingView::UpdateScrollBars() {
    const QSize visible = canvas_->size();
    const int shownWidth = Shown(totalSize_.width, scale_);
    const int shownHeight = Shown(totalSize_.height, scale_);
    const int extraX = std::max(0, shownWidth - visible.width());
    const int extraY = std::max(0, shownHeight - visible.height());
    horizontal_->setRange(0, extraX);
    horizontal_->setPageStep(std::max(1, visible.width()));
    horizontal_->setVisible(extraX > 0);
    vertical_->setRange(0, extraY);
    vertical_->setPageStep(std::max(1, visible.height()));
    vertical_->setVisible(extraY > 0);
}

} // namespace framework
