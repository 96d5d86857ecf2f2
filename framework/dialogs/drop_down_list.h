#pragma once
// A drop-down list that reports when its opened list closes, once the picked entry (if any)
// has become the selection (the report is queued to the event loop). Changing the selection with
// the keys while the list is closed does not count as closing.

#include <QComboBox>

namespace framework::dialogs {

class DropDownList : public QComboBox {
    Q_OBJECT
public:
    explicit DropDownList(QWidget* parent = nullptr);

    void hidePopup() override;

signals:
    void listClosed();
};

} // namespace framework::dialogs
