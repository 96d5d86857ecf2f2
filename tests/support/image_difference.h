#pragma once
// How two rendered pictures differ, for the tests that compare a picture drawn over an older
// one with the same picture drawn afresh.

#include <QImage>
#include <QString>
#include <functional>

namespace testsupport {

// Empty when `a` and `b` agree at every pixel `compared` accepts (all when it is empty);
// otherwise how many pixels differ and where the first one is.
inline QString ImageDifference(const QImage& a, const QImage& b,
                               const std::function<bool(int x, int y)>& compared = {}) {
    if (a.size() != b.size()) {
        return QStringLiteral("the sizes differ");
    }
    int differ = 0;
    QPoint first(-1, -1);
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if ((!compared || compared(x, y)) && a.pixel(x, y) != b.pixel(x, y) && differ++ == 0) {
                first = {x, y};
            }
        }
    }
    return differ == 0 ? QString()
                       : QStringLiteral("%1 pixels left over, the first at (%2, %3)")
                             .arg(differ)
                             .arg(first.x())
                             .arg(first.y());
}

} // namespace testsupport
