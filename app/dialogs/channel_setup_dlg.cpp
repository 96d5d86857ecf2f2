/*
 * Lays out the Channel Setup dialog and moves values between its controls and the inherited
 * ChannelSetupValues members. Edits and radio groups are bound to members through Exchange, while
 * the two lists are handled by hand: Opening selects their entries and OnOk reads them back. The
 * caller fills the members before the dialog is shown and takes them out after it is accepted.
 */
#include "app/dialogs/channel_setup_dlg.h"

#include "app/dialogs/combo_box_adapter.h"
#include "core/control_ids.h"
#include "core/setting_operations.h"
#include "framework/control_bars.h"
#include "framework/dialogs/drop_down_list.h"

#include <QAbstractButton>

namespace app {

namespace {
using namespace framework::dialogs;
using K = ControlKind;

// The group starts at AC and OFF divide the six radio buttons into the pair and the four that the
// constructor binds separately. The V/div texts here are only the initial ones, since Opening has
// the list filled again for the device.
DialogTemplate ChannelSetupTemplate() {
    return {
        QStringLiteral("Channel Setup"),
        {187, 96},
        {
            {kOkId, K::DefaultPushButton, "OK", {130, 6, 50, 14}},
            {kCancelId, K::PushButton, "Cancel", {130, 23, 50, 14}},
            {kNoId, K::Label, "Channel Select", {4, 4, 50, 8}},
            {CChannelSetupDlg::kChannelEdit, K::Edit, {}, {8, 16, 40, 13}, kDisabled},
            {kNoId, K::Label, "Vert. Sensitivity", {73, 4, 50, 8}},
            {CChannelSetupDlg::kVdivList,
             K::DropDownList,
             {},
             {54, 13, 64, 86},
             kNoFlags,
             {"10  V/Div", "5 V/Div", "2  V/Div", "1  V/Div", "500 mV/Div", "200 mV/Div",
              "100 mV/Div", "50   mV/Div"}},
            {CChannelSetupDlg::kAcRadio, K::RadioButton, "AC", {4, 32, 21, 10}, kGroupStart},
            {CChannelSetupDlg::kDcRadio, K::RadioButton, "DC", {26, 32, 24, 10}},
            {kNoId, K::Label, "Input Mode", {57, 33, 38, 8}},
            {kNoId, K::Label, "Channel Mode", {6, 46, 53, 8}},
            {CChannelSetupDlg::kOffRadio, K::RadioButton, "OFF", {16, 54, 35, 10}, kGroupStart},
            {CChannelSetupDlg::kOnRadio, K::RadioButton, "ON", {55, 54, 35, 10}},
            {CChannelSetupDlg::kInvertRadio, K::RadioButton, "Invert", {94, 54, 35, 10}},
            {CChannelSetupDlg::kAddRadio, K::RadioButton, "ADD", {133, 54, 35, 10}},
            {kNoId, K::Label, "Probe X", {16, 64, 36, 8}},
            {CChannelSetupDlg::kProbeList,
             K::DropDownList,
             {},
             {10, 75, 48, 65},
             kNoFlags,
             {"X1", "X10", "X20", "X100", "X200", "X1000"}},
            {kNoId, K::Label, "Vertical Pos.", {72, 64, 40, 8}},
            {CChannelSetupDlg::kPositionEdit, K::Edit, {}, {72, 76, 40, 13}},
            {kNoId, K::Label, "Offset Volt.", {132, 64, 37, 8}},
            {CChannelSetupDlg::kOffsetEdit, K::Edit, {}, {131, 76, 40, 13}},
        },
    };
}

// The selection of a list, or `current` when the list has none: an empty selection must not
// become an index (-1) that later reads outside a table.
int SelectionOr(const QComboBox* list, int current) {
    // A missing list counts as one without a selection, so the value held so far is kept in both
    // cases.
    const int selection = list != nullptr ? list->currentIndex() : -1;
    return selection >= 0 ? selection : current;
}
} // namespace

CChannelSetupDlg::CChannelSetupDlg(core::SettingOperations& operations,
                                   framework::ControlBars* bars, QWidget* parent)
    : TemplateDialog(ChannelSetupTemplate(), parent), operations_(operations), bars_(bars) {
    Exchange().BindInteger(kChannelEdit, m_channel, 1, 22);
    // The limits given here and below are what the exchange is told to accept for each field.
    Exchange().BindInteger(kPositionEdit, m_position, -100, 100);
    Exchange().BindNumber(kOffsetEdit, m_offset, -100000.0f, 100000.0f);
    // The order of the ids gives the stored number: AC is 0 and DC is 1; in the next group OFF is
    // 0, ON 1, Invert 2 and ADD 3. The values table below must keep to the same numbering.
    Exchange().BindRadios({kAcRadio, kDcRadio}, m_coupling);
    Exchange().BindRadios({kOffRadio, kOnRadio, kInvertRadio, kAddRadio}, m_mode);
    const int radios[] = {kAcRadio, kDcRadio, kOffRadio, kOnRadio, kInvertRadio, kAddRadio};
    const int values[] = {0, 1, 0, 1, 2, 3};
    for (int i = 0; i < 6; ++i) {
        // The first two buttons write the coupling and the other four the mode. For i = 4, which
        // is Invert, a click stores 2 in m_mode.
        int& member = i < 2 ? m_coupling : m_mode;
        const int value = values[i];
        // The reference is bound to a member of the dialog, not to a loop variable, so it stays
        // good for as long as the connection, which ends with the dialog. The value is captured by
        // copy because it changes with each pass.
        connect(Button(radios[i]), &QAbstractButton::clicked, this,
                [&member, value] { member = value; });
    }
}

void CChannelSetupDlg::Opening() {
    // The radio groups were set by the exchange; the V/div list shows the device's labels.
    ComboBoxAdapter vdiv(*List(kVdivList));
    operations_.FillVdivLabels(vdiv);
    // The selection follows the fill, since refilling a list can drop it. An index outside the
    // list shows as no selection, and OnOk then leaves the member unchanged.
    vdiv.SetSelection(m_vdivIndex);
    ComboBoxAdapter(*List(kProbeList)).SetSelection(m_probeIndex);
}

void CChannelSetupDlg::OnOk() {
    // The lists have no binding in Exchange, so they are read here before the base class finishes
    // the dialog. The caller sees these members only if the dialog is accepted.
    m_probeIndex = SelectionOr(List(kProbeList), m_probeIndex);
    m_vdivIndex = SelectionOr(List(kVdivList), m_vdivIndex);
    TemplateDialog::OnOk();
}

void CChannelSetupDlg::OnCancel() {
    if (bars_ != nullptr) {
        // The sweep bar's rate labels are written anew when the dialog is cancelled. Without bars,
        // or without that list in them, the step is skipped.
        if (framework::ComboBox* rates = bars_->Combo(core::ids::kRateCombo)) {
            operations_.FillRateLabels(*rates);
        }
    }
    TemplateDialog::OnCancel();
}

} // namespace app
