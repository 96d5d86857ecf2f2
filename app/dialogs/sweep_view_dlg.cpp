/*
 * Shows a list of seven expansion entries and turns the picked one into a factor for the caller.
 * Opening selects the preset entry, ListClosed takes each pick into m_pickedIndex and m_expansion,
 * and OnOk copies the pick to m_listIndex before closing.
 */
#include "app/dialogs/sweep_view_dlg.h"

#include "framework/dialogs/drop_down_list.h"

#include <array>

namespace app {

namespace {
using namespace framework::dialogs;
using K = ControlKind;

// Runs parallel to the list texts in SweepViewTemplate, so both must change together: entry 3 is
// "X10" here and there.
constexpr std::array<int16_t, 7> kFactors{1, 2, 5, 10, 20, 50, 100};

DialogTemplate SweepViewTemplate() {
    return {
        QStringLiteral("Sweep View"),
        {118, 54},
        {
            {kOkId, K::DefaultPushButton, "OK", {60, 5, 50, 14}},
            {kCancelId, K::PushButton, "Cancel", {60, 25, 50, 14}},
            {kNoId, K::Label, "Expansion", {5, 15, 36, 8}},
            {CSweepViewDlg::kExpansionList,
             K::DropDownList,
             {},
             {5, 25, 48, 35},
             kNoFlags,
             {"X1", "X2", "X5", "X10", "X20", "X50", "X100"}},
        },
    };
}
} // namespace

CSweepViewDlg::CSweepViewDlg(QWidget* parent) : TemplateDialog(SweepViewTemplate(), parent) {
    connect(List(kExpansionList), &DropDownList::listClosed, this, [this] { ListClosed(); });
}

int16_t CSweepViewDlg::FactorOfEntry(int entry) {
    return entry >= 0 && entry < static_cast<int>(kFactors.size()) ? kFactors[entry] : 0;
}

void CSweepViewDlg::Opening() {
    DropDownList* list = List(kExpansionList);
    list->setCurrentIndex(m_listIndex >= 0 && m_listIndex < list->count() ? m_listIndex : -1);
}

void CSweepViewDlg::ListClosed() {
    // Starting from 1 covers a list without a selection: index -1 gives factor 0, which is not
    // taken over.
    m_expansion = 1;
    m_pickedIndex = static_cast<int16_t>(List(kExpansionList)->currentIndex());
    if (const int16_t factor = FactorOfEntry(m_pickedIndex); factor != 0) {
        m_expansion = factor;
    }
}

void CSweepViewDlg::OnOk() {
    m_listIndex = m_pickedIndex;
    CloseWithOk();
}

} // namespace app
