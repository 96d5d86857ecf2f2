/*
 * Supplies the sample texts for sizing the cursor panes and picks the widest of them in a given
 * font. CursorPaneTexts runs extreme numbers through the display formatters, so a change in their
 * output carries over to the samples. WidestText then measures in pixels, because in a
 * proportional font the longest text need not be the widest.
 */
#include "app/cursor_pane_sizing.h"

#include "app/resources.h"
#include "display/readout/formatters.h"

namespace app {

namespace {
std::string WithoutTrailingBlanks(std::string text) {
    // For "12 V  " the last non-blank is at index 3, so erasing starts at 4. For a text of blanks
    // alone the search gives npos, which wraps to 0 when 1 is added, and the whole text goes.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}
} // namespace

std::vector<std::string> CursorPaneTexts() {
    using namespace display;
    // Three digits each side of the point in every unit; a sign where readings can be
    // negative (times and frequencies are not).
    const std::string texts[] = {
        std::string(kCursorPaneSizing),
        FormatVoltage(-888.888e3f),    FormatVoltage(-888.888f),
        FormatVoltage(-888.888e-3f),   FormatVoltage(-888.888e-6f),
        FormatTime(888.888f),          FormatTime(888.888e-3f),
        FormatTime(888.888e-6f),       FormatFrequency(888.888e6f),
        FormatFrequency(888.888e3f),   FormatFrequency(888.888f),
        FormatDecibels(-888.888f),     FormatMilliwatts(-888.888f),
    };
    std::vector<std::string> out;
    for (const std::string& text : texts) {
        out.push_back(WithoutTrailingBlanks(text));
    }
    return out;
}

QString WidestText(const QFontMetrics& metrics, const std::vector<std::string>& texts) {
    QString widest;
    // Starting below zero lets the first text win even at width 0. An equal width keeps the
    // earlier text, and an empty list gives an empty string.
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
