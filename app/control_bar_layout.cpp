#include "app/control_bar_layout.h"

#include "app/command_ids.h"
#include "core/units.h"
#include "framework/qt/dialog_bar.h"

#include <QStringList>

namespace app {

namespace {
template <typename Table> QStringList Labels(const Table& table) {
    QStringList out;
    for (const auto& label : table) {
        out << QString::fromUtf8(label.data(), static_cast<qsizetype>(label.size()));
    }
    return out;
}
} // namespace

void BuildSweepControlBar(framework::DialogBar& bar) {
    using namespace cmd;
    bar.AddButton(kSingleSweep, QStringLiteral("S Swp"));
    bar.AddButton(kRunStop, QStringLiteral("Run/Stp"));
    bar.AddDropDownList(kRateList, Labels(core::kRateBarLabels));
    bar.AddDropDownList(kTriggerModeList,
                        {QStringLiteral("Off"), QStringLiteral("Rise"), QStringLiteral(" Fall")});
    bar.AddDropDownList(kTriggerSourceList,
                        {QStringLiteral("CH 1"), QStringLiteral("CH 2"), QStringLiteral("EXT")});
    bar.AddButton(kErase, QStringLiteral("Erase"));
    bar.AddLabel(QStringLiteral("Loc"));
    bar.AddReadOnlyEdit(kLocation, 4);
    bar.AddButton(kLeftFast, QStringLiteral("<<-"));
    bar.AddButton(kLeft, QStringLiteral("<-"));
    bar.AddButton(kRight, QStringLiteral("->"));
    bar.AddButton(kRightFast, QStringLiteral("->>"));
    bar.AddButton(kLog, QStringLiteral("Log"));
}

void BuildChannelControlBar(framework::DialogBar& bar) {
    using namespace cmd;
    const QStringList coupling{QStringLiteral("AC"), QStringLiteral("DC")};
    bar.AddRadioButton(kSelectCh1, QStringLiteral("CH 1"), true);
    bar.AddDropDownList(kCh1Vdiv, Labels(core::kVdivLabels));
    bar.AddDropDownList(kCh1Coupling, coupling);
    bar.AddRadioButton(kSelectCh2, QStringLiteral("CH 2"), false);
    bar.AddDropDownList(kCh2Vdiv, Labels(core::kVdivLabels));
    bar.AddDropDownList(kCh2Coupling, coupling);
}

} // namespace app
