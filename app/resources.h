#pragma once
// The program's resource tables: menus, status-line prompts, accelerators, status-pane sizing
// strings and the document template strings.

#include <QKeySequence>
#include <string_view>
#include <vector>

namespace app {

struct MenuItem {
    int id; // 0: a separator
    const char* text;
};

struct MenuTable {
    const char* title;
    std::vector<MenuItem> items;
};

// Menu 2 while no document window is open, menu 3 while some are.
const std::vector<MenuTable>& MenusWithoutDocuments();
const std::vector<MenuTable>& MenusWithDocuments();

// The choices of the submenu that the item with id `cmd::kZoomMenu` opens.
const std::vector<MenuItem>& ZoomChoices();

// The status-line prompt of a command, or an empty view when it has none.
std::string_view CommandPrompt(int commandId);
// Shown in the prompt pane when no menu item is highlighted.
inline constexpr std::string_view kIdlePrompt = "Ready";

struct Accelerator {
    QKeySequence keys;
    int commandId;
};
const std::vector<Accelerator>& Accelerators();

// Each pane's width is the width of the string of its indicator id.
inline constexpr std::string_view kStatusPaneSizing = "Sweep  St ";
inline constexpr std::string_view kCursorPaneSizing = "XXX.XXX SS";

inline constexpr std::string_view kMainCaption = "QUIVEX Windows Application";

// Document templates.
inline constexpr int kLiveScopeTemplate = 3;
inline constexpr int kSpectrumTemplate = 6;
inline constexpr int kConfigurationTemplate = 10;
inline constexpr std::string_view kLiveScopeStrings = "\nLive\nQUIVEX Document\n";
inline constexpr std::string_view kSpectrumStrings = "\nLive\n\n";
inline constexpr std::string_view kConfigurationStrings =
    "\nconfig\nQUIVEX Config\nConfiguration (*.cfg)\n.cfg\n";

inline constexpr std::string_view kCommandFailed = "Command failed.";

} // namespace app
