#pragma once
// Command ids of the menus, accelerators and control bars, and the ids of the status panes.

#include "core/control_ids.h"
#include "display/scope/scope_commands.h"
#include "spectrum/view/spectrum_commands.h"

namespace app::cmd {

// Program commands.
inline constexpr int kSetupChannel1 = 32768;
inline constexpr int kSetupChannel2 = 32769;
inline constexpr int kSetupSweep = 32770;
inline constexpr int kLogSave = 32771;
inline constexpr int kLogView = 32772;
inline constexpr int kShowSpectrum = 32773; // a prompt only; no menu item carries it
inline constexpr int kSpectrumSetup = spectrum::cmd::kSpectrumSetup;
inline constexpr int kSpectrumDisplay = 32775;
inline constexpr int kSweepView = display::cmd::kSweepView;
inline constexpr int kOpenConfig = 32777;
inline constexpr int kSaveConfig = 32778;
inline constexpr int kSaveConfigAs = 32779;
inline constexpr int kExport = 32780; // File > Export...: the sweep or the picture to a file
inline constexpr int kZoomMenu = 32781; // View > Zoom, the submenu of the choices below
inline constexpr int kZoom100 = 32782;
inline constexpr int kZoom150 = 32783;
inline constexpr int kZoom200 = 32784;
inline constexpr int kZoomFit = 32785;

// Standard commands.
inline constexpr int kFileNew = 57600;
inline constexpr int kFileOpen = 57601;
inline constexpr int kFileClose = 57602;
inline constexpr int kFileSave = 57603;
inline constexpr int kPrintSetup = 57606;
inline constexpr int kPrint = display::cmd::kPrint;
inline constexpr int kPrintPreview = display::cmd::kPrintPreview; // no menu entry
inline constexpr int kRecentFile = 57616; // the first entry; the others follow
inline constexpr int kCopyText = display::cmd::kCopyText;
inline constexpr int kCut = 57635;
inline constexpr int kPaste = 57637;
inline constexpr int kUndo = 57643;
inline constexpr int kNewWindow = 57648;
inline constexpr int kArrangeIcons = 57649;
inline constexpr int kCascade = 57650;
inline constexpr int kTile = 57651;
inline constexpr int kAbout = 57664;
inline constexpr int kExit = 57665;
inline constexpr int kHelpIndex = 57666;
inline constexpr int kNextPane = 57680;
inline constexpr int kPreviousPane = 57681;
inline constexpr int kViewToolbar = 59392;
inline constexpr int kViewStatusBar = 59393;

// Sweep control bar (bar 61).
inline constexpr int kSweepBar = 61;
inline constexpr int kSingleSweep = 123;
inline constexpr int kRunStop = 124;
inline constexpr int kRateList = core::ids::kRateCombo;
inline constexpr int kTriggerModeList = core::ids::kTriggerModeCombo;
inline constexpr int kTriggerSourceList = core::ids::kTriggerSourceCombo;
inline constexpr int kErase = core::ids::kCh2VdivCombo; // shares the channel-2 V/div list's id
inline constexpr int kLeft = 138;
inline constexpr int kRight = 139;
inline constexpr int kLocation = core::ids::kLocationEdit;
inline constexpr int kRightFast = 141;
inline constexpr int kLeftFast = 142;
inline constexpr int kLog = 145;

// Channel control bar (bar 71).
inline constexpr int kChannelBar = 71;
inline constexpr int kCh1Coupling = core::ids::kCh1CouplingCombo;
inline constexpr int kCh1Vdiv = core::ids::kCh1VdivCombo;
inline constexpr int kCh2Vdiv = core::ids::kCh2VdivCombo;
inline constexpr int kCh2Coupling = core::ids::kCh2CouplingCombo;
inline constexpr int kSelectCh1 = 143;
inline constexpr int kSelectCh2 = 144;

// Status indicators, left to right.
inline constexpr int kPanePrompt = 0;
inline constexpr int kPaneStatus = 4;
inline constexpr int kPaneCursor1 = 5;
inline constexpr int kPaneCursor2 = 7;
inline constexpr int kPaneCursor3 = 8;
inline constexpr int kPaneCursor4 = 9;

} // namespace app::cmd
