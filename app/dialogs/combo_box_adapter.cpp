#include "app/dialogs/combo_box_adapter.h"

#include <QComboBox>
#include <algorithm>

namespace app {

int ComboBoxAdapter::Selection() const {
    return combo_.currentIndex();
}

void ComboBoxAdapter::SetSelection(int index) {
    // An index outside the list means no selection, as for a plain list control.
    combo_.setCurrentIndex(index >= 0 && index < combo_.count() ? index : -1);
}

void ComboBoxAdapter::Clear() {
    combo_.clear();
}

void ComboBoxAdapter::InsertItem(int position, std::string_view text) {
    const int before = combo_.currentIndex();
    const int at = std::clamp(position, 0, combo_.count());
    combo_.insertItem(at, QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    if (before < 0 && combo_.currentIndex() >= 0) {
        combo_.setCurrentIndex(-1);
    }
}

} // namespace app
