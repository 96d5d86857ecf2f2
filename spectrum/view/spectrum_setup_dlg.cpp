/*
 * Builds the setup dialog from a template and keeps its inherited SpectrumSetupValues in step with
 * the controls. RunSpectrumSetupDialog copies the caller's values in before exec, Opening shows
 * the list choices, clicks and closing lists write back to the members, and OnOk derives the
 * analyzer mode. The caller's values are overwritten only after acceptance, so Cancel leaves them
 * as they were.
 */
#include "spectrum/view/spectrum_setup_dlg.h"

#include "framework/dialogs/drop_down_list.h"

#include <QAbstractButton>

namespace spectrum {

namespace {
using namespace framework::dialogs;
using K = ControlKind;

// The order of the strings in each list matters, because the index itself is the code. Window
// index 1 is windowCode 1, Hamming; range index 1 is rangeCode 1, 140 dB; size index 2 becomes
// fftLog2 10, 1024 points. Moving an entry changes what an existing code selects.
DialogTemplate SpectrumSetupTemplate() {
    return {
        QStringLiteral("Spectrum Setup"),
        {200, 122},
        {
            {kOkId, K::DefaultPushButton, "OK", {143, 7, 50, 14}},
            {kCancelId, K::PushButton, "Cancel", {143, 25, 50, 14}},
            {kNoId, K::Label, "FFT Size", {7, 6, 60, 8}},
            {CSpectrumSetupDlg::kSizeList,
             K::DropDownList,
             {},
             {7, 16, 60, 80},
             kNoFlags,
             {"256 Points", "512 Points", "1024 Points", "2048 Points", "4096 Points",
              "8192 Points"}},
            {kNoId, K::Label, "Window", {73, 6, 64, 8}},
            {CSpectrumSetupDlg::kWindowList,
             K::DropDownList,
             {},
             {73, 16, 64, 80},
             kNoFlags,
             {"None", "Hamming", "Hanning", "Triangle", "Blackman", "Blackman-Harris"}},
            {kNoId, K::Label, "Vertical Range", {7, 36, 60, 8}},
            {CSpectrumSetupDlg::kRangeList,
             K::DropDownList,
             {},
             {7, 46, 60, 110},
             kNoFlags,
             {"Auto", "140 dB", "120 dB", "100 dB", "80 dB", "70 dB", "60 dB", "50 dB", "40 dB",
              "30 dB"}},
            {CSpectrumSetupDlg::kDbCheck, K::CheckBox, "dB (re 1 mW)", {73, 38, 64, 10}},
            {CSpectrumSetupDlg::kLogCheck, K::CheckBox, "Log Frequency", {73, 51, 64, 10}},
            {CSpectrumSetupDlg::kPhaseCheck, K::CheckBox, "Show Phase", {73, 64, 64, 10}},
            {kNoId, K::Label, "Averaging", {7, 70, 60, 8}},
            {CSpectrumSetupDlg::kInstantRadio,
             K::RadioButton,
             "Instantaneous",
             {7, 80, 64, 10},
             kGroupStart},
            {CSpectrumSetupDlg::kAverageRadio, K::RadioButton, "Average", {7, 93, 64, 10}},
            {CSpectrumSetupDlg::kPeakRadio, K::RadioButton, "Peak Hold", {7, 106, 64, 10}},
        },
    };
}

// An index outside the list shows no selection instead of a wrong entry; the member itself keeps
// its value.
void Select(DropDownList* list, int index) {
    list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
}
} // namespace

CSpectrumSetupDlg::CSpectrumSetupDlg(QWidget* parent)
    : TemplateDialog(SpectrumSetupTemplate(), parent) {
    Exchange().BindCheck(kDbCheck, dbChecked);
    Exchange().BindCheck(kLogCheck, logChecked);
    Exchange().BindCheck(kPhaseCheck, phaseChecked);
    Exchange().BindRadios({kInstantRadio, kAverageRadio, kPeakRadio}, averageChoice);

    const std::pair<int, int*> checks[] = {
        {kDbCheck, &dbChecked}, {kLogCheck, &logChecked}, {kPhaseCheck, &phaseChecked}};
    for (const auto& [id, member] : checks) {
        // The capture copies the pointer out of the local array, which is gone by the time a click
        // arrives. The pointer refers to a member of this dialog, so it outlives the constructor.
        connect(Button(id), &QAbstractButton::clicked, this,
                [member = member] { *member = *member != 0 ? 0 : 1; });
    }
    const std::pair<int, int> radios[] = {{kInstantRadio, 0}, {kAverageRadio, 1}, {kPeakRadio, 2}};
    for (const auto& [id, choice] : radios) {
        connect(Button(id), &QAbstractButton::clicked, this,
                [this, choice = choice] { averageChoice = choice; });
    }
    connect(List(kSizeList), &DropDownList::listClosed, this,
            [this] { sizeChoice = List(kSizeList)->currentIndex(); });
    connect(List(kWindowList), &DropDownList::listClosed, this,
            [this] { windowChoice = List(kWindowList)->currentIndex(); });
    connect(List(kRangeList), &DropDownList::listClosed, this,
            [this] { rangeChoice = static_cast<int16_t>(List(kRangeList)->currentIndex()); });
}

void CSpectrumSetupDlg::Opening() {
    // The check boxes and the radio group were set by the exchange.
    Select(List(kSizeList), sizeChoice);
    Select(List(kWindowList), windowChoice);
    Select(List(kRangeList), rangeChoice);
}

void CSpectrumSetupDlg::OnOk() {
    // Runs before the base class's OnOk, so averageChoice has to be current already; the radio
    // click handlers see to that. Peak hold, choice 2, gives -1, and with no choice (-1) the
    // preset mode stays.
    averageModeValue = AverageModeOf(averageChoice, averageModeValue);
    TemplateDialog::OnOk();
}

bool RunSpectrumSetupDialog(SpectrumSetupValues& values, QWidget* parent) {
    CSpectrumSetupDlg dialog(parent);
    // Assigns just the SpectrumSetupValues part of the dialog, and has to come before exec so that
    // Opening finds the preset choices.
    static_cast<SpectrumSetupValues&>(dialog) = values;
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    values = static_cast<const SpectrumSetupValues&>(dialog);
    return true;
}

} // namespace spectrum
