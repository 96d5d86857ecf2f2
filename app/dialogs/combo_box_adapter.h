#pragma once
// A QComboBox seen as the framework's ComboBox, so that the core's label fills can write into
// a dialog's list.

#include "framework/control_bars.h"

class QComboBox;

namespace app {

class ComboBoxAdapter : public framework::ComboBox {
public:
    explicit ComboBoxAdapter(QComboBox& combo) : combo_(combo) {}

    int Selection() const override;
    void SetSelection(int index) override;
    void Clear() override;
    // Leaves the selection as it was: an empty selection stays empty even though a QComboBox
    // selects the first entry put into an empty list.
    void InsertItem(int position, std::string_view text) override;

private:
    QComboBox& combo_;
};

} // namespace app
