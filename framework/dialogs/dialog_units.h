#pragma once
// Dialog units: a horizontal unit is a quarter of the dialog font's average character width,
// a vertical unit an eighth of its character height, so a template keeps its proportions
// with whatever font the system provides.

#include <QFont>
#include <QRect>
#include <QSize>

class QFontMetrics;

namespace framework::dialogs {

// The dialog font: a sans-serif face at 8 points.
QFont DialogFont();

class DialogUnits {
public:
    // Base units straight from the font metrics: the average width of the 52 letters A-Z and
    // a-z (rounded), and the character height.
    explicit DialogUnits(const QFontMetrics& metrics);
    DialogUnits(int averageCharWidth, int charHeight);

    int averageCharWidth() const { return baseX_; }
    int charHeight() const { return baseY_; }

    int ToPixelsX(int units) const;
    int ToPixelsY(int units) const;
    QRect ToPixels(const QRect& units) const; // each of x, y, width, height on its own axis
    QSize ToPixels(const QSize& units) const;

private:
    int baseX_;
    int baseY_;
};

} // namespace framework::dialogs
