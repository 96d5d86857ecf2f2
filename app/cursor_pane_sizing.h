#pragma once
// What the four cursor panes of the status bar are sized for: the sizing string of their
// indicators, and the longest texts the value formatters make in each of their units, since the
// views' cursor readings carry those numbers and units.

#include <QFontMetrics>
#include <QString>
#include <string>
#include <vector>

namespace app {

// The sizing string and, for every formatter and unit, the text of the widest number the
// readings show in that unit (three digits each side of the point, with a sign where a reading
// can be negative), without the trailing blanks: a pane shows its text from the left.
std::vector<std::string> CursorPaneTexts();

// The widest of `texts` in `metrics`.
QString WidestText(const QFontMetrics& metrics, const std::vector<std::string>& texts);

} // namespace app
