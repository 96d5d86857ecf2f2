#pragma once
// Ids of the standard commands that views handle themselves (print, print preview, copy).
// Every view and the window layer's command table take them from here.

namespace framework::cmd {

inline constexpr int kPrint = 57607;
inline constexpr int kPrintPreview = 57609; // a command without a menu entry
inline constexpr int kCopy = 57634;

} // namespace framework::cmd
