#pragma once
// Ids of the menu commands that the scope view handles itself; the window layer's command
// table takes them from here.

namespace display::cmd {

inline constexpr int kSweepView = 32776;
inline constexpr int kPrint = 57607;
inline constexpr int kPrintPreview = 57609;
inline constexpr int kCopyText = 57634;

} // namespace display::cmd
