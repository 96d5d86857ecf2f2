#pragma once
// The instrument views at a zoom: mouse clicks at a point of the page, whatever the zoom (the
// point is scrolled into the window and the middle of its unit is clicked); the cursors and
// readings a row of clicks and keys leaves, held against those of 100 %.

#include "framework/qt/scrolling_view.h"

#include <QPoint>
#include <QScrollBar>
#include <QtTest>
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace testsupport {

inline void ClickPage(framework::ScrollingView& view, Qt::MouseButton button, QPoint page) {
    const double s = view.Scale();
    const QSize window = view.CanvasWidget().size();
    view.ScrollTo({std::max(0, page.x() - static_cast<int>(window.width() / s / 2)),
                   std::max(0, page.y() - static_cast<int>(window.height() / s / 2))});
    QPoint scroll;
    for (const QScrollBar* bar : view.findChildren<QScrollBar*>()) {
        (bar->orientation() == Qt::Horizontal ? scroll.rx() : scroll.ry()) = bar->value();
    }
    const QPoint at(static_cast<int>(std::floor((page.x() + 0.5) * s)) - scroll.x(),
                    static_cast<int>(std::floor((page.y() + 0.5) * s)) - scroll.y());
    QTest::mouseClick(&view.CanvasWidget(), button, {}, at);
}

// Both channels' cursor pixels and every status pane's text.
struct PlacedCursors {
    std::array<std::array<int, 4>, 2> pixels;
    std::string panes;
    bool operator==(const PlacedCursors&) const = default;
};

struct PlotClick {
    Qt::MouseButton button;
    QPoint plot; // from the plot's top-left corner
};

// What each click at `origin` + a plot point, then each key, leaves in a view with the
// rig's `view` (with `Fields().cursorPixels`) and `panes`.
template <class Rig>
std::vector<PlacedCursors> CursorsAfter(Rig& rig, QPoint origin,
                                        const std::vector<PlotClick>& clicks,
                                        const std::vector<Qt::Key>& keys) {
    const auto placed = [&rig] {
        PlacedCursors p{};
        for (int c = 0; c < 2; ++c) {
            for (int k = 0; k < 4; ++k) {
                p.pixels[c][k] = rig.view->Fields().cursorPixels[c][k];
            }
        }
        for (const auto& [selector, text] : rig.panes) {
            p.panes += std::to_string(selector) + ":" + text + "|";
        }
        return p;
    };
    std::vector<PlacedCursors> out;
    for (const PlotClick& click : clicks) {
        ClickPage(*rig.view, click.button, origin + click.plot);
        out.push_back(placed());
    }
    for (const Qt::Key key : keys) {
        QTest::keyClick(rig.view.get(), key);
        out.push_back(placed());
    }
    return out;
}

// The rows a zoom left, each the one 100 % left.
inline void CompareWithTheCursorsOf100(const std::vector<PlacedCursors>& got,
                                       const std::vector<PlacedCursors>& want) {
    QCOMPARE(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        QVERIFY2(got[i] == want[i], qPrintable(QString::number(i)));
    }
}

} // namespace testsupport
