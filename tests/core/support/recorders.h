/*
 * Keeps in plain public members what the program sends to its combo boxes, edit fields, status
 * pane and views, so a test can compare it afterwards. Nothing is drawn and no call is passed on.
 */
#pragma once
// Recording doubles of the framework's user-interface interfaces.

#include "framework/control_bars.h"
#include "framework/document.h"
#include "framework/status_pane.h"

#include <map>
#include <string>
#include <vector>

namespace coretest {

class RecordingCombo : public framework::ComboBox {
public:
    std::vector<std::string> items;
    int selection = -1;

    int Selection() const override { return selection; }
    void SetSelection(int index) override { selection = index; }
    // Drops the selection too, so a refilled list has none until SetSelection is called.
    void Clear() override {
        items.clear();
        selection = -1;
    }
    // The position must lie between 0 and the item count; the selection is not shifted.
    void InsertItem(int position, std::string_view text) override {
        items.insert(items.begin() + position, std::string(text));
    }
};

class RecordingBars : public framework::ControlBars {
public:
    RecordingBars() {
        for (const int id : {125, 126, 127, 133, 134, 135, 136}) {
            // Indexing creates the empty combo; other ids get null from Combo.
            combos[id];
        }
    }
    std::map<int, RecordingCombo> combos;
    std::map<int, std::string> edits;
    std::vector<std::string> editLog; // "140=4"

    framework::ComboBox* Combo(int controlId) override {
        // Looks up with find, since indexing would add a combo for an unknown id.
        auto it = combos.find(controlId);
        return it == combos.end() ? nullptr : &it->second;
    }
    void SetEditText(int controlId, std::string_view text) override {
        edits[controlId] = std::string(text);
        // Keeps repeats and order, while edits holds just the latest text.
        editLog.push_back(std::to_string(controlId) + "=" + std::string(text));
    }
};

class RecordingPane : public framework::StatusPane {
public:
    std::vector<std::string> shown; // one entry per redraw
    void ShowText(std::string_view text) override { shown.emplace_back(text); }
    std::string Last() const { return shown.empty() ? std::string() : shown.back(); }
};

class RecordingView : public framework::View {
public:
    std::vector<int> hints;
    void OnUpdate(framework::Document&, int hint) override { hints.push_back(hint); }
};

} // namespace coretest
