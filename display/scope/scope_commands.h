#pragma once
// Ids of the menu commands that the scope view handles itself; the window layer's command
// table takes them from here.

#include "framework/standard_commands.h"

namespace display::cmd {

inline constexpr int kSweepView = 32776;
inline constexpr int kPrint = framework::cmd::kPrint;
inline constexpr int kPrintPreview = framework::cmd::kPrintPreview;
inline constexpr int kCopyText = framework::cmd::kCopy;

} // namespace display::cmd
