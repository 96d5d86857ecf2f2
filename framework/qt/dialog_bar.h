#pragma once
// A control bar docked at an edge of the main window, holding a row of controls that are
// found by integer control id. It reports clicks and selection changes made by the user,
// with the control's id; selections set by the program are not reported.

#include <QString>
#include <QStringList>
#include <QToolBar>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QHBoxLayout;
class QLineEdit;

namespace framework {

class DialogBar : public QToolBar {
    Q_OBJECT

public:
    DialogBar(int barId, const QString& title, QWidget* parent = nullptr);

    int BarId() const { return barId_; }

    QAbstractButton* AddButton(int controlId, const QString& text);
    // A radio button; `firstOfGroup` starts a new exclusive group.
    QAbstractButton* AddRadioButton(int controlId, const QString& text, bool firstOfGroup);
    QComboBox* AddDropDownList(int controlId, const QStringList& items);
    QLineEdit* AddReadOnlyEdit(int controlId, int widthInChars);
    void AddLabel(const QString& text);

    QWidget* Control(int controlId) const;
    QComboBox* Combo(int controlId) const;
    QLineEdit* Edit(int controlId) const;
    QAbstractButton* Button(int controlId) const;
    // The ids of the controls, in the order they were added.
    std::vector<int> ControlIds() const;

    void SetControlEnabled(int controlId, bool enabled);
    // Enables or disables the whole bar; each control keeps its own state underneath.
    void SetBarEnabled(bool enabled);
    bool BarEnabled() const;

signals:
    void clicked(int controlId);
    void selectionChanged(int controlId, int index);

private:
    void Add(int controlId, QWidget* control);

    int barId_;
    QWidget* body_;
    QHBoxLayout* layout_;
    QButtonGroup* group_ = nullptr;
    std::vector<std::pair<int, QWidget*>> controls_;
};

} // namespace framework
