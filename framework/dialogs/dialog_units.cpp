/*
 * Turns dialog units into pixels in integer arithmetic, from base sizes measured on a font or
 * given directly.
 */
#include "framework/dialogs/dialog_units.h"

#include <QFontMetrics>
#include <QString>
#include <algorithm>

namespace framework::dialogs {

namespace {
// v * base / divisor, rounded half away from zero.
int Scale(int v, int base, int divisor) {
    // Widened before multiplying so that the product of two ints cannot overflow. With v 7, base 6
    // and divisor 4, 42 plus half 2 gives 44 / 4 = 11; v -7 gives -11.
    const long long n = static_cast<long long>(v) * base;
    const long long half = divisor / 2;
    return static_cast<int>(n >= 0 ? (n + half) / divisor : -((-n + half) / divisor));
}
} // namespace

QFont DialogFont() {
    QFont font(QStringLiteral("Sans Serif"), 8);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

DialogUnits::DialogUnits(const QFontMetrics& metrics) : baseX_(0), baseY_(metrics.height()) {
    static const QString letters =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // Rounded to the nearest pixel; never 0, so that no control collapses.
    baseX_ = std::max(1, Scale(metrics.horizontalAdvance(letters), 1, 52));
    baseY_ = std::max(1, baseY_);
}

DialogUnits::DialogUnits(int averageCharWidth, int charHeight)
    : baseX_(averageCharWidth), baseY_(charHeight) {}

int DialogUnits::ToPixelsX(int units) const {
    return Scale(units, baseX_, 4);
}

int DialogUnits::ToPixelsY(int units) const {
    return Scale(units, baseY_, 8);
}

// Width is rounded apart from x: at baseX_ 6, x 1 and width 1 each become 2, so the right edge is
// 4, though 2 units make 3.
QRect DialogUnits::ToPixels(const QRect& units) const {
    return {ToPixelsX(units.x()), ToPixelsY(units.y()), ToPixelsX(units.width()),
            ToPixelsY(units.height())};
}

QSize DialogUnits::ToPixels(const QSize& units) const {
    return {ToPixelsX(units.width()), ToPixelsY(units.height())};
}

} // namespace framework::dialogs
