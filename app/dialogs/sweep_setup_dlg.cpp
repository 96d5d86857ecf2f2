/*
 * Lays out the Sweep Setup dialog and links its controls to the inherited SweepSetupValues
 * members. Edits and the erase check go through Exchange, while the three lists are selected in
 * Opening and read back in OnOk. The location buttons change only the dialog's own member and its
 * field, but the two sweep buttons drive the acquisition cycle directly while the dialog is open.
 * The state is read for the active document, which decides the location's range and the length
 * used for stepping.
 */
#include "app/dialogs/sweep_setup_dlg.h"

#include "app/dialogs/combo_box_adapter.h"
#include "core/acquisition_cycle.h"
#include "core/location_steps.h"
#include "core/program_state.h"
#include "core/quivex_doc.h"
#include "core/setting_operations.h"
#include "core/units.h"
#include "framework/dialogs/drop_down_list.h"

#include <QAbstractButton>
#include <QLineEdit>

namespace app {

namespace {
using namespace framework::dialogs;
using K = ControlKind;
using D = CSweepSetupDlg;

// The rate texts are only the initial ones, because Opening has the operations fill that list
// again. The trigger lists keep the entries given here, so their order fixes the stored numbers:
// None 0, Rising Edge 1, Falling Edge 2, and CH 1 0, CH 2 1, EXT 2. The Loc field is read-only, so
// the user changes it through the four arrow buttons.
DialogTemplate SweepSetupTemplate() {
    return {
        QStringLiteral("Sweep Setup"),
        {195, 127},
        {
            {kOkId, K::DefaultPushButton, "OK", {130, 6, 50, 14}},
            {kCancelId, K::PushButton, "Cancel", {130, 23, 50, 14}},
            {kNoId, K::Label, "Sweep Rate", {6, 5, 41, 8}},
            {D::kRateList,
             K::DropDownList,
             {},
             {3, 18, 67, 225},
             kNoFlags,
             {"100 Sec/Div", "50 Sec/Div",   "20 Sec/Div",   "10 Sec/Div",   "5 Sec/Div",
              "2 Sec/Div",   "1 Sec/Div",    "500 mSec/Div", "200 mSec/Div", "100 mSec/Div",
              "50 mSec/Div", "20 mSec/Div",  "10 mSec/Div",  "5 mSec/Div",   "2 mSec/Div",
              "1 mSec/Div",  "500 uSec/Div", "200 uSec/Div", "100 uSec/Div", "50 uSec/Div"}},
            {kNoId, K::Label, "Sweep Size", {84, 6, 38, 8}},
            {D::kRecordLengthEdit, K::Edit, {}, {83, 18, 31, 13}},
            {kNoId, K::Label, "Trg Mode", {5, 46, 30, 8}},
            {D::kTriggerModeList,
             K::DropDownList,
             {},
             {5, 55, 58, 56},
             kNoFlags,
             {"None", "Rising Edge", "Falling Edge"}},
            {kNoId, K::Label, "Trg Source", {73, 46, 38, 8}},
            {D::kTriggerSourceList,
             K::DropDownList,
             {},
             {70, 55, 37, 40},
             kNoFlags,
             {"CH 1", "CH 2", "EXT"}},
            {kNoId, K::Label, "Trg Level", {119, 46, 30, 8}},
            {D::kTriggerLevelEdit, K::Edit, {}, {115, 55, 40, 13}},
            {kNoId, K::Label, "Sweep Delay", {6, 75, 45, 8}},
            {D::kDelayEdit, K::Edit, {}, {6, 86, 40, 13}},
            {D::kSingleSweepButton, K::PushButton, "Single Sweep", {67, 85, 50, 14}},
            {D::kRunPauseButton, K::PushButton, "Run/Pause", {126, 85, 50, 14}},
            {kNoId, K::Label, "Hold Time", {5, 101, 41, 8}},
            {D::kHoldTimeEdit, K::Edit, {}, {6, 111, 40, 13}},
            {D::kEraseCheck, K::CheckBox, "ERASE", {52, 112, 35, 10}},
            {kNoId, K::Label, "Loc", {99, 113, 15, 8}, kAlignRight},
            {D::kLocationEdit, K::Edit, {}, {116, 111, 18, 12}, kReadOnly},
            // Wide enough for their texts: the two outer buttons grow, the others move up.
            {D::kLeftTenButton, K::PushButton, "<<-", {136, 111, 15, 12}},
            {D::kLeftButton, K::PushButton, "<-", {152, 111, 10, 12}},
            {D::kRightButton, K::PushButton, "->", {163, 111, 10, 12}},
            {D::kRightTenButton, K::PushButton, "->>", {174, 111, 15, 12}},
        },
    };
}

// The selection of a list, or `current` when the list has none, so that an empty selection
// never reaches the digitiser as a mode or source of -1.
int16_t SelectionOr(const QComboBox* list, int16_t current) {
    // The trigger lists have three entries and the rate list is laid out with twenty, so the index
    // fits int16_t without loss. A null list is treated like an empty selection.
    const int selection = list != nullptr ? list->currentIndex() : -1;
    return selection >= 0 ? static_cast<int16_t>(selection) : current;
}
} // namespace

CSweepSetupDlg::CSweepSetupDlg(core::ProgramState& state, core::SettingOperations& operations,
                               core::AcquisitionCycle& cycle, QWidget* parent)
    : TemplateDialog(SweepSetupTemplate(), parent), state_(state), operations_(operations),
      cycle_(cycle) {
    // A range belongs to each field: a Sweep Size of 499 is outside it and 500 is the lowest one
    // inside.
    Exchange().BindInteger(kRecordLengthEdit, m_recordLength, 500, 32767);
    Exchange().BindInteger(kTriggerLevelEdit, m_triggerLevel, -100, 100);
    Exchange().BindNumber(kDelayEdit, m_delay, 0.0f, 13.1f);
    Exchange().BindUnsigned(kHoldTimeEdit, m_holdTime, 0, 65530);
    Exchange().BindCheck(kEraseCheck, m_erase);
    // A log document's record may be longer than any the digitiser takes: its location is
    // checked against its own record.
    const core::CQuivexDoc* active = state_.activeDocument;
    // An active document other than the live one takes the first branch. With no active document
    // at all, the fixed range for live data applies.
    if (active != nullptr && active != state_.liveDocument) {
        Exchange().BindInteger(kLocationEdit, m_location, 0,
                               core::LocationLimit(active->sweep.recordLength));
    } else {
        // Here the location may be negative, whereas the range for another document starts at 0.
        Exchange().BindInteger(kLocationEdit, m_location, -320, 320);
    }

    // Both sweep buttons act at once and do not wait for OK. Values typed so far are still held by
    // the dialog alone, so the cycle runs without them, and cancelling does not undo what a button
    // started.
    connect(Button(kRunPauseButton), &QAbstractButton::clicked, this, [this] { cycle_.RunStop(); });
    connect(Button(kSingleSweepButton), &QAbstractButton::clicked, this,
            [this] { cycle_.SingleSweep(); });
    connect(Button(kLeftButton), &QAbstractButton::clicked, this,
            [this] { MoveLocation(core::LocationStep::kLeft); });
    connect(Button(kLeftTenButton), &QAbstractButton::clicked, this,
            [this] { MoveLocation(core::LocationStep::kLeftTen); });
    connect(Button(kRightButton), &QAbstractButton::clicked, this,
            [this] { MoveLocation(core::LocationStep::kRight); });
    connect(Button(kRightTenButton), &QAbstractButton::clicked, this,
            [this] { MoveLocation(core::LocationStep::kRightTen); });
}

// Steps from the current member value, so repeated clicks add up. The result stays in the dialog
// until it is accepted; after a cancel the caller's location is unchanged.
void CSweepSetupDlg::MoveLocation(core::LocationStep step) {
    // The active document's record: the Sweep Size typed here counts only after OK. "->>"
    // stops one step before the bar's button.
    const core::CQuivexDoc* active = state_.activeDocument;
    // Without an active document the step is computed for a record of length 0, which avoids
    // reading through a null pointer.
    const int32_t recordLength = active != nullptr ? active->sweep.recordLength : 0;
    m_location =
        core::StepLocation(m_location, recordLength, step, core::RightTenStop::kBeforeLast);
    // The field is bound to m_location, so its text is changed together with the member to keep
    // the two in step.
    Edit(kLocationEdit)->setText(QString::number(m_location));
}

void CSweepSetupDlg::Opening() {
    ComboBoxAdapter rates(*List(kRateList));
    // The labels go in before the selection is set, because filling a list can drop its selection.
    operations_.FillRateLabels(rates);
    rates.SetSelection(m_rateIndex);
    // The adapter turns an index outside the list into no selection. A stored trigger mode of 5,
    // for instance, shows an empty list, and OnOk then keeps the 5 unless the user picks an entry.
    ComboBoxAdapter(*List(kTriggerModeList)).SetSelection(m_triggerMode);
    ComboBoxAdapter(*List(kTriggerSourceList)).SetSelection(m_triggerSource);
}

void CSweepSetupDlg::OnOk() {
    // The lists are not bound in Exchange, so their selections are collected here, each falling
    // back to the value the member already has.
    m_rateIndex = SelectionOr(List(kRateList), m_rateIndex);
    m_triggerMode = SelectionOr(List(kTriggerModeList), m_triggerMode);
    m_triggerSource = SelectionOr(List(kTriggerSourceList), m_triggerSource);
    // The base class comes last, so that the members are complete by the time it can accept the
    // dialog and the runner copies them out.
    TemplateDialog::OnOk();
}

} // namespace app
