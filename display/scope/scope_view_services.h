#pragma once
// What the scope view needs from the program around it. The window layer fills this in; tests
// fill it with doubles. Nothing here is owned by the view.

#include <functional>
#include <optional>
#include <string_view>

namespace core {
class AcquisitionCycle;
class LogSink;
struct ProgramState;
} // namespace core

namespace framework {
class ClipboardText;
class MessageBox;
class PrintService;
} // namespace framework

namespace display {

// Runs the Sweep View dialog: preset to list entry `listIndex` (nullopt: the dialog's own
// default entry) with expansion value `expansion`. Returns the dialog's expansion after OK,
// nullopt after Cancel.
using SweepViewDialogRunner =
    std::function<std::optional<int>(std::optional<int> listIndex, int expansion)>;

struct ScopeViewServices {
    core::ProgramState& state;
    core::AcquisitionCycle& cycle;       // run-state keys and printing
    const core::LogSink* log = nullptr;  // the panel's log line; null: logging off
    // The cursor readout panes of the status bar: selector 0..3 = cursor 1 time, cursor 1
    // voltage, cursor 2 time, cursor 2 voltage.
    std::function<void(int selector, std::string_view text)> setPaneText = {};
    framework::ClipboardText* clipboard = nullptr;
    framework::MessageBox* messages = nullptr;
    framework::PrintService* printing = nullptr;
    SweepViewDialogRunner runSweepViewDialog = {};
};

} // namespace display
