#pragma once
// The handle through which non-widget code brings the controls of the control bars into line.
// The window layer implements it over its real widgets; tests implement it with recorders.

#include <string_view>

namespace framework {

// A drop-down list. Indices count from 0; -1 means no selection.
class ComboBox {
public:
    virtual ~ComboBox() = default;
    virtual int Selection() const = 0;
    virtual void SetSelection(int index) = 0;
    virtual void Clear() = 0;
    virtual void InsertItem(int position, std::string_view text) = 0;
};

// Both control bars of the main frame, reached by control id. A combo id names exactly one
// drop-down list over both bars (an id shared with a button of the other bar means the list).
class ControlBars {
public:
    virtual ~ControlBars() = default;
    // The drop-down list with this id, or nullptr when there is none.
    virtual ComboBox* Combo(int controlId) = 0;
    // Replaces the text of an edit control.
    virtual void SetEditText(int controlId, std::string_view text) = 0;
};

} // namespace framework
