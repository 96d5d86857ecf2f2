#pragma once
// Copy Text of the scope view: the whole sweep of a document as text, one line per sample
// with its time and the voltages of both channels, "%10f, %10f, %10f" and CR LF, no header.

#include <string>

namespace core {
class CQuivexDoc;
}

namespace framework {
class ClipboardText;
class MessageBox;
} // namespace framework

namespace display {

// The text of `document`'s sweep. A channel whose calibration gain is exactly 0 is set to
// gain 1 in the document first. Lines stop at the end of the shorter sample array when the
// record length reaches past it; a V/div step or probe outside its table reads as 0.
std::string BuildSweepText(core::CQuivexDoc& document);

// Puts the sweep text on the clipboard; when the clipboard refuses it, shows "Cannot open the
// Clipboard" and the clipboard keeps what it had.
void CopySweepText(core::CQuivexDoc& document, framework::ClipboardText& clipboard,
                   framework::MessageBox& messages);

} // namespace display
