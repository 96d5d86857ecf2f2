#pragma once
// What an instrument view needs from the program around it. The window layer fills this in;
// tests fill it with doubles. Nothing here is owned by the view.

#include <functional>
#include <string_view>

namespace core {
class AcquisitionCycle;
class LogSink;
class SettingOperations;
struct ProgramState;
} // namespace core

namespace framework {
class ClipboardText;
class MessageBox;
class PrintService;
} // namespace framework

namespace display {

// The cursor readout panes of the status bar: each cursor's position (a time or a frequency)
// and its value (a voltage or a level).
enum class CursorPane { Cursor1Position, Cursor1Value, Cursor2Position, Cursor2Value };

// The position pane of cursor k (0 or 1); its value pane follows it.
constexpr CursorPane PositionPane(int k) {
    return k == 0 ? CursorPane::Cursor1Position : CursorPane::Cursor2Position;
}
constexpr CursorPane ValuePane(int k) {
    return k == 0 ? CursorPane::Cursor1Value : CursorPane::Cursor2Value;
}

struct ViewServices {
    core::ProgramState& state;
    core::AcquisitionCycle& cycle;      // run-state keys and printing
    const core::LogSink* log = nullptr; // the panel's log line; null: logging off
    // A spectrum window's setup reaches the live document's record length and the digitiser
    // through these; null: the record length is left alone.
    core::SettingOperations* operations = nullptr;
    std::function<void(CursorPane pane, std::string_view text)> setPaneText = {};
    framework::ClipboardText* clipboard = nullptr;
    framework::MessageBox* messages = nullptr;
    framework::PrintService* printing = nullptr;
};

} // namespace display
