#pragma once
// Copy Text of the spectrum view: the analyzer's current power spectrum as text, one line per
// bin with its frequency and its power in watts, "%7.3f, %.6e" and CR LF, no header. The
// power is the analyzer's own, not converted to mW or dB and without the display correction,
// with seven significant digits: a bin of a microwatt reads as such, not as 0.000.

#include <string>

namespace framework {
class ClipboardText;
class MessageBox;
} // namespace framework

namespace spectrum {

class SpectrumAnalyzer;

// Clipboard: the lines above. Csv: the header kSpectrumCsvHeader, then "frequency,power" with
// every digit (the shortest text that reads back as the same number), for File > Export.
enum class SpectrumTextStyle { Clipboard, Csv };
inline constexpr const char* kSpectrumCsvHeader = "frequency (Hz),power (W)";

// One line per bin 0 ... halfSize - 1; the frequency starts at 0 and grows by nyquist ÷
// halfSize per line, in double precision.
std::string BuildSpectrumText(const SpectrumAnalyzer& analyzer, float nyquist,
                              SpectrumTextStyle style = SpectrumTextStyle::Clipboard);

// Puts the spectrum text on the clipboard; when the clipboard refuses it, shows "Cannot open
// the Clipboard" and the clipboard keeps what it had.
void CopySpectrumText(const SpectrumAnalyzer& analyzer, float nyquist,
                      framework::ClipboardText& clipboard, framework::MessageBox& messages);

} // namespace spectrum
