/*
 * Moves values between the controls of a dialog and the variables behind them. Each Bind call
 * records a pair of closures for one control or radio group: load shows the variable, save parses,
 * checks and stores the input. Load and Save then run these in the order they were bound. Controls
 * are looked up by id through the finder on each run, not when bound, so they need not exist at
 * bind time. The closures hold references to the bound variables and to this object, so both must
 * stay in place as long as Load or Save may be called.
 */
#include "framework/dialogs/data_exchange.h"

#include "framework/dialogs/number_text.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLineEdit>
#include <cmath>
#include <limits>

namespace framework::dialogs {

struct DataExchange::Binding {
    std::function<void()> load;
    std::function<std::optional<QString>()> save; // the message on failure
    int controlId;
};

namespace {
// A missing control, or one that is not a line edit, reads as empty text.
QString EditText(QWidget* widget) {
    auto* edit = qobject_cast<QLineEdit*>(widget);
    return edit != nullptr ? edit->text() : QString();
}

void SetEditText(QWidget* widget, const QString& text) {
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        edit->setText(text);
    }
}

// Unchecks every button of an exclusive group, which the group alone would refuse.
void UncheckAll(const std::vector<QAbstractButton*>& buttons) {
    for (QAbstractButton* button : buttons) {
        // Exclusivity can come from the group or from the button's own autoExclusive flag, and
        // either would keep the last checked button checked. Both are lifted for the one
        // setChecked(false) and then put back as they were.
        QButtonGroup* group = button->group();
        const bool exclusive = group != nullptr && group->exclusive();
        const bool autoExclusive = button->autoExclusive();
        if (group != nullptr) {
            group->setExclusive(false);
        }
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(autoExclusive);
        if (group != nullptr) {
            group->setExclusive(exclusive);
        }
    }
}
} // namespace

DataExchange::DataExchange(ControlFinder find) : find_(std::move(find)) {}

// Defined here because Binding is complete only in this file, and destroying the bindings needs
// its full definition.
DataExchange::~DataExchange() = default;

// Integer fields are parsed as a wide signed value, so that "-1" in an unsigned field is out
// of range instead of wrapping to a large one.
template <typename T> void DataExchange::BindWhole(int editId, T& member, T min, T max) {
    auto binding = std::make_unique<Binding>();
    binding->controlId = editId;
    binding->load = [this, editId, &member] {
        SetEditText(find_(editId), QString::number(member));
    };
    binding->save = [this, editId, &member, min, max]() -> std::optional<QString> {
        const std::optional<long long> value = ParseInteger(EditText(find_(editId)));
        if (!value) {
            return IntegerMessage();
        }
        // Both limits are widened to long long, so an unsigned maximum such as 4294967295 compares
        // correctly with a signed input. The member is left alone on any failure.
        if (*value < static_cast<long long>(min) || *value > static_cast<long long>(max)) {
            return IntegerRangeMessage(min, max);
        }
        member = static_cast<T>(*value);
        return std::nullopt;
    };
    bindings_.push_back(std::move(binding));
}

void DataExchange::BindInteger(int editId, int& member, int min, int max) {
    BindWhole(editId, member, min, max);
}

void DataExchange::BindUnsigned(int editId, unsigned& member, unsigned min, unsigned max) {
    BindWhole(editId, member, min, max);
}

void DataExchange::BindNumber(int editId, float& member, float min, float max) {
    auto binding = std::make_unique<Binding>();
    binding->controlId = editId;
    binding->load = [this, editId, &member] { SetEditText(find_(editId), NumberText(member)); };
    binding->save = [this, editId, &member, min, max]() -> std::optional<QString> {
        const std::optional<double> value = ParseNumber(EditText(find_(editId)));
        if (!value) {
            return NumberMessage();
        }
        // Beyond the float range the value is out of any float range; converting it would be
        // undefined.
        if (!(std::fabs(*value) <= std::numeric_limits<float>::max())) {
            return NumberRangeMessage(min, max);
        }
        // Narrowed before the range check so that input and limits are rounded alike. With a
        // minimum of 0.1f, about 0.1000000015, a typed 0.1 would fall just below it as a double
        // but equals it as a float.
        const auto single = static_cast<float>(*value);
        if (single < min || single > max) {
            return NumberRangeMessage(min, max);
        }
        member = single;
        return std::nullopt;
    };
    bindings_.push_back(std::move(binding));
}

void DataExchange::BindCheck(int checkId, int& member) {
    auto binding = std::make_unique<Binding>();
    binding->controlId = checkId;
    binding->load = [this, checkId, &member] {
        if (auto* button = qobject_cast<QAbstractButton*>(find_(checkId))) {
            button->setChecked(member != 0);
        }
    };
    binding->save = [this, checkId, &member]() -> std::optional<QString> {
        // Without such a button the member keeps its value, and the save still succeeds.
        if (auto* button = qobject_cast<QAbstractButton*>(find_(checkId))) {
            member = button->isChecked() ? 1 : 0;
        }
        return std::nullopt;
    };
    bindings_.push_back(std::move(binding));
}

void DataExchange::BindRadios(std::vector<int> buttonIds, int& member) {
    // Missing buttons stay in the list as null, so that a position in it remains the value stored
    // in the member.
    auto buttons = [this, buttonIds] {
        std::vector<QAbstractButton*> found;
        for (const int id : buttonIds) {
            found.push_back(qobject_cast<QAbstractButton*>(find_(id)));
        }
        return found;
    };
    auto binding = std::make_unique<Binding>();
    // A group has no id of its own, so its first button stands for it; -1 marks an empty group.
    binding->controlId = buttonIds.empty() ? -1 : buttonIds.front();
    binding->load = [buttons, &member] {
        std::vector<QAbstractButton*> all = buttons();
        // Nulls can go here because unchecking does not depend on position; the list is fetched
        // again below with its gaps for indexing.
        std::erase(all, nullptr);
        UncheckAll(all);
        const std::vector<QAbstractButton*> ordered = buttons();
        // A member outside the list, such as -1, leaves the whole group unchecked.
        if (member >= 0 && member < static_cast<int>(ordered.size()) &&
            ordered[member] != nullptr) {
            ordered[member]->setChecked(true);
        }
    };
    binding->save = [buttons, &member]() -> std::optional<QString> {
        const std::vector<QAbstractButton*> ordered = buttons();
        // Stays -1 when no button is checked, which Load shows again as an empty choice.
        member = -1;
        for (std::size_t i = 0; i < ordered.size(); ++i) {
            if (ordered[i] != nullptr && ordered[i]->isChecked()) {
                member = static_cast<int>(i);
                break;
            }
        }
        return std::nullopt;
    };
    bindings_.push_back(std::move(binding));
}

void DataExchange::Load() const {
    for (const auto& binding : bindings_) {
        binding->load();
    }
}

// Stops at the first binding that fails and names its control. Members bound before it have
// already been stored and are not rolled back; those after it keep their old values. An empty
// result means every binding was saved.
std::optional<DataExchange::Failure> DataExchange::Save() const {
    for (const auto& binding : bindings_) {
        if (std::optional<QString> message = binding->save()) {
            return Failure{binding->controlId, *message};
        }
    }
    return std::nullopt;
}

} // namespace framework::dialogs
