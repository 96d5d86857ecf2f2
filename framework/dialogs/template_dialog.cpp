/*
 * Builds the widgets of a template and runs the dialog from opening to close. The constructor
 * creates the controls and records them by id in controls_ and by template order in order_;
 * exchange_ and the lookups reach them through the map. Showing runs Open() once, and done()
 * re-arms it, so the members are loaded afresh for the next showing. The OK and cancel buttons,
 * accept() and reject() lead to the virtual OnOk() and OnCancel(), where a derived class can step
 * in.
 */
#include "framework/dialogs/template_dialog.h"

#include "framework/dialogs/dialog_colours.h"
#include "framework/dialogs/drop_down_list.h"
#include "framework/dialogs/message_presenter.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <algorithm>

namespace framework::dialogs {

namespace {
constexpr const char* kTemplateWidth = "templateWidth"; // a list's width in its template, in pixels
}

// The finder looks in controls_ only when the exchange calls it, so it may be made before the map
// is filled.
TemplateDialog::TemplateDialog(const DialogTemplate& dialogTemplate, QWidget* parent)
    : QDialog(parent), units_(QFontMetrics(DialogFont())),
      exchange_([this](int id) { return Control(id); }), messages_(&StandardMessages()) {
    setFont(DialogFont());
    // Measured again on the dialog's own font, which the controls inherit; this must precede the
    // sizing and CreateControl(), which convert with units_.
    units_ = DialogUnits(fontMetrics());
    ApplyDialogColours(*this);
    setWindowTitle(dialogTemplate.caption);
    setFixedSize(units_.ToPixels(dialogTemplate.units));
    for (const ControlTemplate& control : dialogTemplate.controls) {
        QWidget* widget = CreateControl(control);
        widget->setProperty("controlId", control.id);
        if (control.id != kNoId) {
            // A repeated id finds the last control that has it, though the earlier one still takes
            // part in order_.
            controls_[control.id] = widget;
        }
        order_.push_back(widget);
    }
}

TemplateDialog::~TemplateDialog() = default;

QWidget* TemplateDialog::CreateControl(const ControlTemplate& control) {
    const QRect rect = units_.ToPixels(control.units);
    QWidget* widget = nullptr;
    switch (control.kind) {
    case ControlKind::PushButton:
    case ControlKind::DefaultPushButton: {
        auto* button = new QPushButton(control.text, this);
        button->setDefault(control.kind == ControlKind::DefaultPushButton);
        if (control.id == kOkId) {
            connect(button, &QPushButton::clicked, this, [this] { OnOk(); });
        } else if (control.id == kCancelId) {
            connect(button, &QPushButton::clicked, this, [this] { OnCancel(); });
        }
        widget = button;
        break;
    }
    case ControlKind::Label: {
        auto* label = new QLabel(control.text, this);
        label->setAlignment(((control.flags & kAlignRight) != 0 ? Qt::AlignRight : Qt::AlignLeft) |
                            Qt::AlignTop);
        widget = label;
        break;
    }
    case ControlKind::Edit: {
        auto* edit = new QLineEdit(control.text, this);
        edit->setReadOnly((control.flags & kReadOnly) != 0);
        widget = edit;
        break;
    }
    case ControlKind::DropDownList: {
        auto* list = new DropDownList(this);
        // The size hint follows the entries, which an opening may replace.
        list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        list->addItems(control.items);
        list->setGeometry(rect.x(), rect.y(), rect.width(), list->sizeHint().height());
        list->setProperty(kTemplateWidth, rect.width());
        // The template's height is that of the opened list, below the closed box.
        const int lineHeight = std::max(1, list->fontMetrics().height());
        // With 100 pixels in the template, a closed box of 20 and lines of 16, 80 / 16 shows 5
        // entries; a height smaller than the box still gives 1.
        list->setMaxVisibleItems(
            std::max(1, (rect.height() - list->sizeHint().height()) / lineHeight));
        widget = list;
        break;
    }
    case ControlKind::RadioButton: {
        auto* radio = new QRadioButton(control.text, this);
        // Radio buttons join the latest group until one carries kGroupStart, so their template
        // order decides which exclude each other; the first needs no flag.
        if ((control.flags & kGroupStart) != 0 || radioGroup_ == nullptr) {
            radioGroup_ = new QButtonGroup(this);
        }
        radioGroup_->addButton(radio);
        widget = radio;
        break;
    }
    case ControlKind::CheckBox:
        widget = new QCheckBox(control.text, this);
        break;
    case ControlKind::Icon: {
        auto* label = new QLabel(this);
        QIcon icon = QApplication::windowIcon();
        if (icon.isNull()) {
            icon = style()->standardIcon(QStyle::SP_ComputerIcon);
        }
        // An icon keeps its own size at the template's position.
        label->setPixmap(icon.pixmap(32, 32));
        label->setGeometry(rect.x(), rect.y(), 32, 32);
        widget = label;
        break;
    }
    }
    // Lists and icons were placed above; the full rectangle would stretch a closed list to its
    // opened height.
    if (control.kind != ControlKind::DropDownList && control.kind != ControlKind::Icon) {
        widget->setGeometry(rect);
    }
    widget->setEnabled((control.flags & kDisabled) == 0);
    return widget;
}

QWidget* TemplateDialog::Control(int id) const {
    const auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : it->second;
}

QLineEdit* TemplateDialog::Edit(int id) const {
    return qobject_cast<QLineEdit*>(Control(id));
}

DropDownList* TemplateDialog::List(int id) const {
    return qobject_cast<DropDownList*>(Control(id));
}

QAbstractButton* TemplateDialog::Button(int id) const {
    return qobject_cast<QAbstractButton*>(Control(id));
}

void TemplateDialog::setVisible(bool visible) {
    // Opening runs once per showing, before the dialog appears.
    if (visible && !open_) {
        // Set before Open() so that showing again from within Opening() does not load twice. A
        // plain hide leaves it set, so a later show keeps the user's entries.
        open_ = true;
        Open();
    }
    QDialog::setVisible(visible);
}

void TemplateDialog::done(int result) {
    open_ = false;
    QDialog::done(result);
}

void TemplateDialog::Open() {
    exchange_.Load();
    Opening();
    // Each list is as wide as its longest entry needs, never narrower than its template nor
    // wider than the room left of the dialog's edge.
    for (DropDownList* list : findChildren<DropDownList*>(Qt::FindDirectChildrenOnly)) {
        // The kept width is used, as an earlier opening may have resized the list. With template
        // 80, hint 150, x 60 and dialog width 200, needed is 140 and wins; at x 150 it is 50 and
        // 80 stays.
        const int templateWidth = list->property(kTemplateWidth).toInt();
        const int needed = std::min(list->sizeHint().width(), width() - list->x());
        list->resize(std::max(templateWidth, needed), list->height());
    }
    // Labels and icons take no focus and are passed over; with no match the focus is left alone.
    const auto first = std::find_if(order_.begin(), order_.end(), [](QWidget* w) {
        return w->isEnabled() && w->focusPolicy() != Qt::NoFocus;
    });
    if (first != order_.end()) {
        (*first)->setFocus(Qt::OtherFocusReason);
    }
}

void TemplateDialog::accept() {
    OnOk();
}

void TemplateDialog::reject() {
    OnCancel();
}

// An override closes with CloseWithOk(), since accept() would call it again.
void TemplateDialog::OnOk() {
    if (SaveMembers()) {
        CloseWithOk();
    }
}

void TemplateDialog::OnCancel() {
    CloseWithCancel();
}

bool TemplateDialog::SaveMembers() {
    const std::optional<DataExchange::Failure> failure = exchange_.Save();
    if (!failure) {
        return true;
    }
    // Shown first, because a modal box takes the focus; the field gets it once the call returns.
    messages_->ShowMessage(this, failure->message);
    if (QWidget* control = Control(failure->controlId)) {
        control->setFocus(Qt::OtherFocusReason);
        if (auto* edit = qobject_cast<QLineEdit*>(control)) {
            edit->selectAll();
        }
    }
    return false;
}

} // namespace framework::dialogs
