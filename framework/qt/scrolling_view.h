#pragma once
// A view over a larger logical page that scrolls, and that keeps a persistent window image.
// Drawing outside paint (incremental traces, opaque texts) goes to that image through
// WindowSurface(); the widget repaints from the image. InvalidateErase() clears the image to
// the background and runs OnDraw on it, like a repaint with background erase.
// The page is shown at a zoom: the surfaces draw it scaled in the screen's device pixels, and
// mouse positions reach the view as if the page were shown at 100 %, so that a view works in
// page units only.

#include "framework/qt/view_widget.h"
#include "framework/surface.h"

#include <QImage>
#include <memory>

class QMouseEvent;
class QScrollBar;
class QTransform;

namespace framework {

// How large a view shows its page. Fit: the largest scale at which the whole page fits the
// window, or its height when the page is wider than the window; never below 50 %.
enum class Zoom { Percent100, Percent150, Percent200, Fit };

class ScrollingView : public ViewWidget {
    Q_OBJECT

public:
    explicit ScrollingView(Document& document, QWidget* parent = nullptr);
    ~ScrollingView() override;

    // The logical size of the whole page; the scroll bars cover what does not fit.
    void SetTotalSize(Size size);
    Size TotalSize() const { return totalSize_; }
    void SetBackground(Color color) { background_ = color; }
    Color Background() const { return background_; }

    // A surface on the window image with the scroll position applied. What is drawn on it
    // appears in the window when the surface is destroyed.
    std::unique_ptr<Surface> WindowSurface();
    // Clears the window image, runs OnDraw on it and shows the result.
    void InvalidateErase();

    void SetZoom(Zoom zoom);
    Zoom CurrentZoom() const { return zoom_; }
    // Window pixels per page unit in force.
    double Scale() const { return scale_; }

    // In page units.
    Point ScrollPosition() const;
    void ScrollTo(Point position);
    // In the screen's device pixels: the window's size times its device-pixel ratio.
    const QImage& WindowImage() const { return image_; }
    // The widget that shows the window image and receives the mouse; its coordinates are the
    // client coordinates of the view.
    QWidget& CanvasWidget() const;
    QSize sizeHint() const override;

protected:
    // Draws the whole view in logical page coordinates.
    virtual void OnDraw(Surface& surface) = 0;

private:
    class Canvas;
    friend class Canvas;

    void CanvasResized();
    void UpdateScale();
    void UpdateScrollBars();
    void DeliverMouse(QMouseEvent& event);
    QTransform DeviceTransform() const;

    Canvas* canvas_;
    QScrollBar* horizontal_;
    QScrollBar* vertical_;
    QImage image_;
    Size totalSize_{0, 0};
    Color background_{255, 255, 255};
    Zoom zoom_ = Zoom::Percent100;
    double scale_ = 1.0;
    double ratio_ = 1.0; // the screen's device pixels per window pixel
};

} // namespace framework
