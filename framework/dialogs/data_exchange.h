#pragma once
// Moves dialog members into their controls when a dialog opens, and the controls' contents
// back into the members on OK, checking each against its range. Bindings run in the order
// they were made; saving stops at the first field that fails.

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace framework::dialogs {

class DataExchange {
public:
    using ControlFinder = std::function<QWidget*(int id)>;

    struct Failure {
        int controlId;
        QString message;
    };

    explicit DataExchange(ControlFinder find);
    ~DataExchange();
    DataExchange(const DataExchange&) = delete;
    DataExchange& operator=(const DataExchange&) = delete;

    // An edit with an integer in [min, max].
    void BindInteger(int editId, int& member, int min, int max);
    void BindUnsigned(int editId, unsigned& member, unsigned min, unsigned max);
    // An edit with a number in [min, max], compared in single precision.
    void BindNumber(int editId, float& member, float min, float max);
    // A check box: 0 unchecked, 1 checked.
    void BindCheck(int checkId, int& member);
    // Radio buttons in group order: the index of the checked one, -1 for none.
    void BindRadios(std::vector<int> buttonIds, int& member);

    void Load() const;
    // Controls into members. On a failure the members bound before the failing field hold
    // their new values and the failing member keeps its old one.
    std::optional<Failure> Save() const;

private:
    template <typename T> void BindWhole(int editId, T& member, T min, T max);
    struct Binding;
    ControlFinder find_;
    std::vector<std::unique_ptr<Binding>> bindings_;
};

} // namespace framework::dialogs
