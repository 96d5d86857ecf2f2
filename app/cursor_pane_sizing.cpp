#include "app/cursor_pane_sizing.h"

#include "app/resources.h"
#include "display/readout/formatters.h"

namespace app {

namespace {
constexpr float kWidest = -888.888f; // a sign and the widest digits, as "%8.3f" gives them

std::string WithoutTrailingBlanks(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}
} // namespace

std::vector<std::string> CursorPaneTexts() {
    std::vector<std::string> texts{std::string(kCursorPaneSizing)};
    // One value in each unit of each formatter: kilo, units, milli, micro and mega.
    for (const float scale : {1e6f, 1e3f, 1.0f, 1e-3f, 1e-6f}) {
        const float v = kWidest * scale;
        for (const std::string& text :
             {display::FormatVoltage(v), display::FormatTime(-v), display::FormatTime(v),
              display::FormatFrequency(-v), display::FormatDecibels(v),
              display::FormatMilliwatts(v)}) {
            texts.push_back(WithoutTrailingBlanks(text));
        }
    }
    return texts;
}

QString WidestText(const QFontMetrics& metrics, const std::vector<std::string>& texts) {
    QString widest;
    int widestWidth = -1;
    for (const std::string& text : texts) {
        const QString candidate = QString::fromStdString(text);
        if (const int width = metrics.horizontalAdvance(candidate); width > widestWidth) {
            widest = candidate;
            widestWidth = width;
        }
    }
    return widest;
}

} // namespace app
