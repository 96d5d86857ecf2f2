/*
 * Each control is built as a child of one inner widget and handed to Add, which names it, places
 * it in the row and records it under its id; labels skip Add, so no lookup finds them. User
 * actions come back through lambdas that emit the bar's own signals with that id. The typed
 * lookups all go through Control, so an unknown id and a control of another kind both give
 * nullptr.
 */
#include "framework/qt/dialog_bar.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace framework {

DialogBar::DialogBar(int barId, const QString& title, QWidget* parent)
    : QToolBar(title, parent), barId_(barId), body_(new QWidget(this)),
      layout_(new QHBoxLayout(body_)) {
    setObjectName(QStringLiteral("bar%1").arg(barId));
    setMovable(false);
    setFloatable(false);
    layout_->setContentsMargins(4, 2, 4, 2);
    layout_->setSpacing(6);
    layout_->addStretch(1); // the controls keep their own widths, left-aligned
    addWidget(body_);
}

void DialogBar::Add(int controlId, QWidget* control) {
    control->setObjectName(QStringLiteral("control%1").arg(controlId));
    control->setFocusPolicy(Qt::NoFocus); // the views keep the keyboard
    // The stretch stays the last item, so count() - 1 is the slot just before it: with two
    // controls in the row, count() is 3 and the new one goes in at index 2.
    layout_->insertWidget(layout_->count() - 1, control);
    controls_.emplace_back(controlId, control);
}

QAbstractButton* DialogBar::AddButton(int controlId, const QString& text) {
    auto* button = new QPushButton(text, body_);
    Add(controlId, button);
    connect(button, &QPushButton::clicked, this, [this, controlId] { emit clicked(controlId); });
    return button;
}

QAbstractButton* DialogBar::AddRadioButton(int controlId, const QString& text, bool firstOfGroup) {
    auto* button = new QRadioButton(text, body_);
    // The very first radio button starts a group even without firstOfGroup, so group_ is never
    // null below; later ones join the group started last.
    if (firstOfGroup || group_ == nullptr) {
        group_ = new QButtonGroup(this);
    }
    group_->addButton(button);
    Add(controlId, button);
    // clicked, unlike toggled, stays silent when the program calls setChecked or when the group
    // unchecks a neighbour.
    connect(button, &QRadioButton::clicked, this, [this, controlId] { emit clicked(controlId); });
    return button;
}

QComboBox* DialogBar::AddDropDownList(int controlId, const QStringList& items) {
    auto* combo = new QComboBox(body_);
    combo->addItems(items);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    Add(controlId, combo);
    // activated: only the user's choices, like a list's selection-change notification.
    connect(combo, &QComboBox::activated, this,
            [this, controlId](int index) { emit selectionChanged(controlId, index); });
    return combo;
}

QLineEdit* DialogBar::AddReadOnlyEdit(int controlId, int widthInChars) {
    auto* edit = new QLineEdit(body_);
    edit->setReadOnly(true);
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QString(widthInChars, '0')) + 12);
    Add(controlId, edit);
    return edit;
}

void DialogBar::AddLabel(const QString& text) {
    layout_->insertWidget(layout_->count() - 1, new QLabel(text, body_));
}

QWidget* DialogBar::Control(int controlId) const {
    // If an id was added twice, the control added first is found.
    for (const auto& [id, control] : controls_) {
        if (id == controlId) {
            return control;
        }
    }
    return nullptr;
}

QComboBox* DialogBar::Combo(int controlId) const {
    return qobject_cast<QComboBox*>(Control(controlId));
}

QLineEdit* DialogBar::Edit(int controlId) const {
    return qobject_cast<QLineEdit*>(Control(controlId));
}

QAbstractButton* DialogBar::Button(int controlId) const {
    return qobject_cast<QAbstractButton*>(Control(controlId));
}

std::vector<int> DialogBar::ControlIds() const {
    std::vector<int> ids;
    for (const auto& entry : controls_) {
        ids.push_back(entry.first);
    }
    return ids;
}

void DialogBar::SetControlEnabled(int controlId, bool enabled) {
    if (QWidget* control = Control(controlId)) {
        control->setEnabled(enabled);
    }
}

void DialogBar::SetBarEnabled(bool enabled) {
    // Only the parent is switched: a control disabled through SetControlEnabled stays disabled
    // when the bar comes back, and one enabled while the bar is off takes effect then.
    body_->setEnabled(enabled);
}

bool DialogBar::BarEnabled() const {
    return body_->isEnabled();
}

} // namespace framework
