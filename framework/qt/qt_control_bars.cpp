/*
 * Finds combo boxes and edit fields by control id across several dialog bars and hides the Qt
 * widgets behind the ComboBox interface. Bars and widgets are held through QPointer, so one that
 * Qt has destroyed reads as null and is passed over instead of being used.
 */
#include "framework/qt/qt_control_bars.h"

#include "framework/qt/dialog_bar.h"

#include <QComboBox>
#include <QLineEdit>

namespace framework {

namespace {
QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
} // namespace

int QtComboBox::Selection() const {
    return combo_ != nullptr ? combo_->currentIndex() : -1;
}

// With three items, 0 to 2 select an item, while 3 or -2 clears the selection.
void QtComboBox::SetSelection(int index) {
    if (combo_ == nullptr) {
        return;
    }
    // An index past the list leaves no selection, as an empty list does.
    combo_->setCurrentIndex(index >= 0 && index < combo_->count() ? index : -1);
}

void QtComboBox::Clear() {
    if (combo_ != nullptr) {
        combo_->clear();
    }
}

void QtComboBox::InsertItem(int position, std::string_view text) {
    if (combo_ != nullptr) {
        combo_->insertItem(position, ToQString(text));
    }
}

QtControlBars::QtControlBars() = default;
QtControlBars::~QtControlBars() = default;

void QtControlBars::AddBar(DialogBar& bar) {
    bars_.emplace_back(&bar);
}

ComboBox* QtControlBars::Combo(int controlId) {
    for (const QPointer<DialogBar>& bar : bars_) {
        if (bar == nullptr) {
            continue;
        }
        // An id shared with a button of another bar names the list.
        if (QComboBox* combo = bar->Combo(controlId)) {
            // One wrapper is kept per widget, so repeated calls return the same pointer. This
            // object owns it; callers must not delete it.
            std::unique_ptr<QtComboBox>& wrapper = combos_[combo];
            if (!wrapper) {
                wrapper = std::make_unique<QtComboBox>(*combo);
            }
            return wrapper.get();
        }
    }
    return nullptr;
}

void QtControlBars::SetEditText(int controlId, std::string_view text) {
    for (const QPointer<DialogBar>& bar : bars_) {
        if (bar == nullptr) {
            continue;
        }
        // The first bar with this edit field ends the search; with no match nothing changes.
        if (QLineEdit* edit = bar->Edit(controlId)) {
            edit->setText(ToQString(text));
            return;
        }
    }
}

} // namespace framework
