#pragma once
// An instrument view shown on the screen for input through real Qt events: at a size (and a
// zoom), the active window, and clicks at a point of its plot at 100 % with no scrolling.

#include "framework/qt/scrolling_view.h"

#include <QPoint>
#include <QSize>
#include <QtTest>

namespace testsupport {

inline void ShowView(framework::ScrollingView& view, QSize size,
                     framework::Zoom zoom = framework::Zoom::Percent100) {
    view.SetZoom(zoom);
    view.resize(size);
    view.show();
    view.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&view));
}

// A click at plot point (px, py) of a view whose plot starts at (60, 60).
inline void ClickPlot(framework::ScrollingView& view, Qt::MouseButton button, int px, int py) {
    QTest::mouseClick(&view.CanvasWidget(), button, {}, QPoint(60 + px, 60 + py));
}

} // namespace testsupport
