#pragma once
// Command ids and texts of the logging commands, for the window layer that wires them.

namespace logging::commands {

inline constexpr int kLogButton = 145; // sweep control bar: logging on/off
inline constexpr int kLogSave = 32771; // Log menu "Save"
inline constexpr const char* kLogSavePrompt = "Specify Log Disk File Name";
inline constexpr const char* kLogSaveTitle = "Log Output File";

} // namespace logging::commands
