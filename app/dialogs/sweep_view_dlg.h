#pragma once
// The Sweep View dialog: the horizontal expansion of a scope view. The caller presets
// m_listIndex and m_expansion and takes m_expansion after OK. The expansion follows each choice
// the user makes in the list (picked in the opened list, or with the keys or the wheel); without
// one it keeps the caller's value.

#include "framework/dialogs/template_dialog.h"

#include <cstdint>

namespace app {

class CSweepViewDlg : public framework::dialogs::TemplateDialog {
public:
    static constexpr int kExpansionList = 147;

    explicit CSweepViewDlg(QWidget* parent = nullptr);

    int16_t m_expansion = 1;
    int16_t m_listIndex = 0;   // entry selected at opening; after OK the entry picked
    int16_t m_pickedIndex = 0; // entry picked last

    // The factor of each list entry, in list order.
    static int16_t FactorOfEntry(int entry); // 0 outside the list

protected:
    void Opening() override;
    void OnOk() override;

private:
    void ListClosed();
};

} // namespace app
