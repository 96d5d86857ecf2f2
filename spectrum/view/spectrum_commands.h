#pragma once
// Ids of the menu commands that the spectrum view handles itself; the window layer's command
// table takes them from here.

#include "framework/standard_commands.h"

namespace spectrum::cmd {

inline constexpr int kSpectrumSetup = 32774;
inline constexpr int kPrint = framework::cmd::kPrint;
inline constexpr int kPrintPreview = framework::cmd::kPrintPreview;
inline constexpr int kCopyText = framework::cmd::kCopy;

} // namespace spectrum::cmd
