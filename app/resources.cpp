/*
 * Holds the command tables as plain data: two menu sets, the zoom submenu, the status-line prompts
 * and the keyboard accelerators. Command ids tie them together: a menu item or a key combination
 * carries an id, and CommandPrompt turns an id into its text. Each table is a function-local
 * static, built on the first call and shared by later ones. Nothing here checks one table against
 * another, so a new command needs an entry in each table where it should appear.
 */
#include "app/resources.h"

#include "app/command_ids.h"

#include <map>

namespace app {

using namespace cmd;

// The text after a tab in a label only names the shortcut; the key combinations are listed in
// Accelerators(), so a changed shortcut has to be edited in both places. An ampersand marks the
// mnemonic letter: Print Setup uses r.
const std::vector<MenuTable>& MenusWithoutDocuments() {
    static const std::vector<MenuTable> menus{
        {"&File",
         {{kFileNew, "&New\tCtrl+N"},
          {kFileOpen, "&Open...\tCtrl+O"},
          {0, ""},
          {kPrintSetup, "P&rint Setup..."},
          {0, ""},
          {kRecentFile, "Recent File"},
          {0, ""},
          {kExit, "E&xit"}}},
        {"&View", {{kViewToolbar, "&Toolbar"}, {kViewStatusBar, "&Status Bar"}}},
        {"&Help", {{kHelpIndex, "Help Index"}, {0, ""}, {kAbout, "&About QUIVEX..."}}},
    };
    return menus;
}

// A full set, not an addition to the other one: New, Print Setup, Exit, Status Bar and the Help
// menu are listed again, so a change to one of them has to be made in both functions.
const std::vector<MenuTable>& MenusWithDocuments() {
    static const std::vector<MenuTable> menus{
        {"&File",
         {{kFileNew, "&New\tCtrl+N"},
          {kFileClose, "&Close"},
          {0, ""},
          {kOpenConfig, "&Open CFG ..."}, // Ctrl+O opens a log file, as in the other File menu
          {kSaveConfig, "&Save CFG\tCtrl+S"},
          {kSaveConfigAs, "Save  CFG &As..."},
          {0, ""},
          {kExport, "&Export..."},
          {0, ""},
          {kPrint, "&Print...\tCtrl+P"},
          {kPrintSetup, "P&rint Setup..."},
          {0, ""},
          {kExit, "E&xit"}}},
        {"&Edit", {{kCopyText, "&Copy Text"}}},
        {"&View", {{kViewStatusBar, "&Status Bar"}, {0, ""}, {kZoomMenu, "&Zoom"}}},
        {"Se&tup",
         {{kSetupSweep, "Sweep"},
          {kSweepView, "Sweep View"},
          {0, ""},
          {kSetupChannel1, "Channel 1"},
          {kSetupChannel2, "Channel 2"}}},
        {"&Log", {{kLogSave, "Save"}, {kLogView, "View"}}},
        {"&Spectrum", {{kSpectrumDisplay, "&Display"}, {kSpectrumSetup, "Se&tup"}}},
        {"&Window",
         {{kNewWindow, "&New Window"},
          {kCascade, "&Cascade"},
          {kTile, "&Tile"},
          {kArrangeIcons, "&Arrange Icons"}}},
        {"&Help", {{kHelpIndex, "Help Index"}, {0, ""}, {kAbout, "&About QUIVEX..."}}},
    };
    return menus;
}

// MenuItem has no field for child items, so the submenu is a list of its own, tied to its parent
// item only by that item's id.
const std::vector<MenuItem>& ZoomChoices() {
    // Mnemonics differ within the submenu: 100 % takes 1, so 150 % uses 5.
    static const std::vector<MenuItem> choices{{kZoom100, "&100 %"},
                                               {kZoom150, "1&50 %"},
                                               {kZoom200, "&200 %"},
                                               {kZoomFit, "&Fit to Window"}};
    return choices;
}

std::string_view CommandPrompt(int commandId) {
    // Looked up by id, so the order of the entries does not matter. If two constants had the same
    // value, only one prompt would stay, with no error.
    static const std::map<int, std::string_view> prompts{
        // The program's own.
        {kSetupChannel1, "Setup Channel 1 Parameters"},
        {kSetupChannel2, "Setup Channel 2 Parameters"},
        {kSetupSweep, "Setup Sweep & Trigger Parameters"},
        {kLogSave, "Specify Log Disk File Name"},
        {kLogView, "View Log Data Files"},
        {kShowSpectrum, "Show Frequency Spectrum"},
        {kSpectrumSetup, "Change Spectrum Setup"},
        {kOpenConfig, "Open Configuration"},
        {kSaveConfig, "Save Configuration"},
        {kSaveConfigAs, "Save Configuration to new file."},
        {kExport, "Export the sweep or the picture of the active window to a file"},
        {kFileOpen, "Open an existing Configuration"},
        {kCopyText, "Copy the Data from the current Window to the Clipboard"},
        {kZoomMenu, "Show the pictures of this kind of window larger or smaller"},
        {kZoom100, "Show the picture at its own size"},
        {kZoom150, "Show the picture one and a half times its size"},
        {kZoom200, "Show the picture at twice its size"},
        {kZoomFit, "Show the picture as large as the window allows"},
        // The framework's standard ones.
        {kFileNew, "Create a new document"},
        {kFileClose, "Close the active document"},
        {kPrintSetup, "Change the printer and printing options"},
        {kPrint, "Print the active document"},
        {kRecentFile, "Open this document"},
        {kExit, "Quit the application"},
        {kNewWindow, "Open another window for the active document"},
        {kCascade, "Arrange windows so they overlap"},
        {kTile, "Arrange windows as non-overlapping tiles"},
        {kArrangeIcons, "Arrange icons at the bottom of the window"},
        {kViewToolbar, "Show or hide the toolbar"},
        {kViewStatusBar, "Show or hide the status bar"},
        {kHelpIndex, "List Help topics"},
        {kAbout, "Display program information and version number"},
    };
    const auto it = prompts.find(commandId);
    // An id without an entry, such as kUndo, gives the empty view. A found view points into a
    // string literal, so it stays valid for the whole run.
    return it == prompts.end() ? std::string_view() : it->second;
}

const std::vector<Accelerator>& Accelerators() {
    // A command with two key combinations has one entry for each: Ctrl+Z and Alt+Backspace both
    // give kUndo. No combination is listed twice, so a key press stands for one command.
    static const std::vector<Accelerator> table{
        {QKeySequence(Qt::CTRL | Qt::Key_N), kFileNew},
        {QKeySequence(Qt::CTRL | Qt::Key_O), kFileOpen},
        {QKeySequence(Qt::CTRL | Qt::Key_S), kFileSave},
        {QKeySequence(Qt::CTRL | Qt::Key_P), kPrint},
        {QKeySequence(Qt::CTRL | Qt::Key_Z), kUndo},
        {QKeySequence(Qt::ALT | Qt::Key_Backspace), kUndo},
        {QKeySequence(Qt::CTRL | Qt::Key_X), kCut},
        {QKeySequence(Qt::SHIFT | Qt::Key_Delete), kCut},
        {QKeySequence(Qt::CTRL | Qt::Key_C), kCopyText},
        {QKeySequence(Qt::CTRL | Qt::Key_Insert), kCopyText},
        {QKeySequence(Qt::CTRL | Qt::Key_V), kPaste},
        {QKeySequence(Qt::SHIFT | Qt::Key_Insert), kPaste},
        {QKeySequence(Qt::Key_F6), kNextPane},
        {QKeySequence(Qt::SHIFT | Qt::Key_F6), kPreviousPane},
    };
    return table;
}

} // namespace app
