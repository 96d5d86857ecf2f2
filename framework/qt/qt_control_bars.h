#pragma once
// The control-bar handle of the non-widget code, over the real widgets of dialog bars.

#include "framework/control_bars.h"
#include "framework/qt/dialog_bar.h"

#include <QComboBox>
#include <QPointer>
#include <map>
#include <memory>
#include <vector>

namespace framework {

class QtComboBox : public ComboBox {
public:
    explicit QtComboBox(QComboBox& combo) : combo_(&combo) {}
    int Selection() const override;
    void SetSelection(int index) override;
    void Clear() override;
    void InsertItem(int position, std::string_view text) override;

private:
    QPointer<QComboBox> combo_;
};

class QtControlBars : public ControlBars {
public:
    QtControlBars();
    ~QtControlBars() override;

    // Bars are searched in the order they were added. Not owned.
    void AddBar(DialogBar& bar);

    ComboBox* Combo(int controlId) override;
    void SetEditText(int controlId, std::string_view text) override;

private:
    std::vector<QPointer<DialogBar>> bars_;
    std::map<QComboBox*, std::unique_ptr<QtComboBox>> combos_;
};

} // namespace framework
