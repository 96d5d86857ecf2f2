#pragma once
// What the spectrum view needs from the program around it. The window layer fills this in;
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

namespace spectrum {

struct SpectrumSetupValues;

// Runs the Spectrum Setup dialog on `values`, which the view has preset. Returns true after
// OK, with the values as the dialog left them; false after Cancel.
using SpectrumSetupRunner = std::function<bool(SpectrumSetupValues& values)>;

struct SpectrumViewServices {
    core::ProgramState& state;
    core::AcquisitionCycle& cycle;      // run-state keys and printing
    const core::LogSink* log = nullptr; // the panel's log line; null: logging off
    // The setup dialog's record length for the transform size reaches the live document and
    // the digitiser through these; null: the record length is left alone.
    core::SettingOperations* operations = nullptr;
    // The cursor readout panes of the status bar: selector 0..3 = cursor 1 frequency, cursor 1
    // level, cursor 2 frequency, cursor 2 level.
    std::function<void(int selector, std::string_view text)> setPaneText = {};
    framework::ClipboardText* clipboard = nullptr;
    framework::MessageBox* messages = nullptr;
    framework::PrintService* printing = nullptr;
    // Empty: the view runs CSpectrumSetupDlg itself, modal over its window.
    SpectrumSetupRunner runSetupDialog = {};
};

} // namespace spectrum
