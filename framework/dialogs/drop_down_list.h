#pragma once
// A drop-down list that reports each choice the user makes in it: when its opened list closes,
// once the picked entry (if any) has become the selection (that report is queued to the event
// loop), and when the keys or the wheel change the selection of the closed list; once for each
// choice. A selection the program sets is no choice and is not reported.

#include <QComboBox>

namespace framework::dialogs {

class DropDownList : public QComboBox {
    Q_OBJECT
public:
    explicit DropDownList(QWidget* parent = nullptr);

    void hidePopup() override;

signals:
    // The user's choice is the current selection (the name is the opened list's closing).
    void listClosed();

private:
    bool closingReported_ = false; // the closing's report is queued
};

} // namespace framework::dialogs
