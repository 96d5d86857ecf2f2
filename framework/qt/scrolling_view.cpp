#include "framework/qt/scrolling_view.h"

#include "framework/qt/painter_surface.h"

#include <QGridLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <algorithm>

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
        painter.drawImage(event->rect().topLeft(), view_.image_, event->rect());
    }
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        view_.CanvasResized();
    }

private:
    ScrollingView& view_;
};

namespace {
// Shows the window image when drawing on it ends. Only the rectangle that was drawn on is
// repainted in the window: an incremental update touches a small part of a large view.
class WindowImageSurface : public PainterSurface {
public:
    WindowImageSurface(QImage& image, QWidget& canvas, Point scroll, bool whole)
        : PainterSurface(image), canvas_(canvas), whole_(whole) {
        painter().translate(-scroll.x, -scroll.y);
        if (!whole_) {
            TrackDrawnArea();
        }
    }
    ~WindowImageSurface() override {
        painter().end();
        if (whole_) {
            canvas_.update();
        } else if (!DrawnArea().isEmpty()) {
            canvas_.update(DrawnArea());
        }
    }

private:
    QWidget& canvas_;
    bool whole_;
};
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
    UpdateScrollBars();
}

QSize ScrollingView::sizeHint() const {
    return totalSize_.width > 0 ? QSize(totalSize_.width, totalSize_.height) : QSize(320, 240);
}

Point ScrollingView::ScrollPosition() const {
    return {horizontal_->value(), vertical_->value()};
}

void ScrollingView::ScrollTo(Point position) {
    horizontal_->setValue(position.x);
    vertical_->setValue(position.y);
}

QWidget& ScrollingView::CanvasWidget() const {
    return *canvas_;
}

std::unique_ptr<Surface> ScrollingView::WindowSurface() {
    return std::make_unique<WindowImageSurface>(image_, *canvas_, ScrollPosition(), false);
}

void ScrollingView::InvalidateErase() {
    image_.fill(QColor(background_.r, background_.g, background_.b));
    WindowImageSurface surface(image_, *canvas_, ScrollPosition(), true);
    OnDraw(surface);
}

void ScrollingView::CanvasResized() {
    const QSize size = canvas_->size().expandedTo(QSize(1, 1));
    if (size != image_.size()) {
        image_ = QImage(size, QImage::Format_RGB32);
    }
    UpdateScrollBars();
    InvalidateErase();
}

void ScrollingView::UpdateScrollBars() {
    const QSize visible = canvas_->size();
    const int extraX = std::max(0, totalSize_.width - visible.width());
    const int extraY = std::max(0, totalSize_.height - visible.height());
    horizontal_->setRange(0, extraX);
    horizontal_->setPageStep(std::max(1, visible.width()));
    horizontal_->setVisible(extraX > 0);
    vertical_->setRange(0, extraY);
    vertical_->setPageStep(std::max(1, visible.height()));
    vertical_->setVisible(extraY > 0);
}

} // namespace framework
