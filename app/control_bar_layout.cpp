/*
 * Fills the two control bars by adding their controls one after another to a DialogBar. The ids
 * come from app::cmd and the longer label lists from tables in core, while the short texts are
 * written here. Labels converts such a table for Qt, and AddCompactButton narrows the sweep bar's
 * push buttons.
 */
#include "app/control_bar_layout.h"

#include "app/command_ids.h"
#include "core/units.h"
#include "framework/qt/dialog_bar.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QStringList>
#include <algorithm>

namespace app {

namespace {
// Works for any table whose entries offer data() and size(). The length is passed explicitly, so
// an entry needs no terminating null.
template <typename Table> QStringList Labels(const Table& table) {
    QStringList out;
    for (const auto& label : table) {
        out << QString::fromUtf8(label.data(), static_cast<qsizetype>(label.size()));
    }
    return out;
}

// A push button as wide as its text and a little margin: the style's smallest push button
// holds a word, so a bar of short texts such as "<-" would not fit a small screen.
void AddCompactButton(framework::DialogBar& bar, int controlId, const QString& text) {
    QAbstractButton* button = bar.AddButton(controlId, text);
    const QFontMetrics fm = button->fontMetrics();
    // The margin is one font height, so it grows with the font. A text 20 pixels wide in a font 15
    // high gives 35; with a size hint of 80 the button becomes 35 wide, and a hint below 35 would
    // win instead.
    const int fitted = fm.horizontalAdvance(text) + fm.height();
    button->setFixedWidth(std::min(button->sizeHint().width(), fitted));
}
} // namespace

void BuildSweepControlBar(framework::DialogBar& bar) {
    using namespace cmd;
    AddCompactButton(bar, kSingleSweep, QStringLiteral("S Swp"));
    AddCompactButton(bar, kRunStop, QStringLiteral("Run/Stp"));
    bar.AddDropDownList(kRateList, Labels(core::kRateBarLabels));
    // The entries stand in the same order as None, Rising Edge and Falling Edge in the Sweep Setup
    // dialog, so index 1 is the rising edge in both lists.
    bar.AddDropDownList(kTriggerModeList,
                        {QStringLiteral("Off"), QStringLiteral("Rise"), QStringLiteral(" Fall")});
    bar.AddDropDownList(kTriggerSourceList,
                        {QStringLiteral("CH 1"), QStringLiteral("CH 2"), QStringLiteral("EXT")});
    // This id is the same number as kCh2Vdiv on the channel bar, so the id alone does not tell the
    // two controls apart.
    AddCompactButton(bar, kErase, QStringLiteral("Erase"));
    bar.AddLabel(QStringLiteral("Loc"));
    bar.AddReadOnlyEdit(kLocation, 4);
    AddCompactButton(bar, kLeftFast, QStringLiteral("<<-"));
    AddCompactButton(bar, kLeft, QStringLiteral("<-"));
    AddCompactButton(bar, kRight, QStringLiteral("->"));
    AddCompactButton(bar, kRightFast, QStringLiteral("->>"));
    AddCompactButton(bar, kLog, QStringLiteral("Log"));
}

void BuildChannelControlBar(framework::DialogBar& bar) {
    using namespace cmd;
    const QStringList coupling{QStringLiteral("AC"), QStringLiteral("DC")};
    bar.AddRadioButton(kSelectCh1, QStringLiteral("CH 1"), true);
    // Both channels take their steps from one table, so an index means the same V/div step in
    // either list.
    bar.AddDropDownList(kCh1Vdiv, Labels(core::kVdivLabels));
    bar.AddDropDownList(kCh1Coupling, coupling);
    bar.AddRadioButton(kSelectCh2, QStringLiteral("CH 2"), false);
    bar.AddDropDownList(kCh2Vdiv, Labels(core::kVdivLabels));
    bar.AddDropDownList(kCh2Coupling, coupling);
}

} // namespace app
