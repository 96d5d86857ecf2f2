#include "spectrum/view/spectrum_text.h"

#include "framework/fixed_text.h"
#include "framework/services.h"
#include "spectrum_analyzer.h"

#include <algorithm>
#include <charconv>

namespace spectrum {

namespace {
// "%.6e": seven significant digits, so that the power of a weak bin survives as well as that
// of a strong one. std::to_chars never consults the locale.
char* AppendPower(char* out, char* end, float watts) {
    return std::to_chars(out, end, double{watts}, std::chars_format::scientific, 6).ptr;
}
} // namespace

std::string BuildSpectrumText(const SpectrumAnalyzer& analyzer, float nyquist,
                              SpectrumTextStyle style) {
    const bool csv = style == SpectrumTextStyle::Csv;
    const int bins = std::clamp(analyzer.halfSize, 0, analyzer.capacity / 2);
    if (bins == 0 || !analyzer.power) {
        return {};
    }
    const double step = static_cast<double>(nyquist) / bins;
    // Written straight into the text: most lines have 23 characters, and the room for one
    // line of the widest numbers is kept free at the end, growing when wider numbers use it.
    constexpr std::size_t kPowerChars = 16; // "-3.402823e+38", "inf", "nan"
    constexpr std::size_t kLineRoom = framework::kMaxFixedChars + kPowerChars + 8;
    std::string text(static_cast<std::size_t>(bins) * 23 + kLineRoom, '\0');
    std::size_t used = 0;
    if (csv) {
        char* p = framework::AppendText(text.data(), kSpectrumCsvHeader);
        used = static_cast<std::size_t>(framework::AppendText(p, "\r\n") - text.data());
    }
    double f = 0.0;
    for (int i = 0; i < bins; ++i) {
        if (text.size() - used < kLineRoom) {
            text.resize(std::max(2 * text.size(), used + kLineRoom));
        }
        char* const start = text.data() + used;
        char* const end = text.data() + text.size();
        const float watts = analyzer.power[static_cast<std::size_t>(i)];
        char* p = nullptr;
        if (csv) {
            p = std::to_chars(start, end, f).ptr;
            *p++ = ',';
            p = std::to_chars(p, end, double{watts}).ptr; // the float widened exactly
        } else {
            p = framework::AppendFixed(start, f, 7, 3);
            p = framework::AppendText(p, ", ");
            p = AppendPower(p, end, watts);
        }
        p = framework::AppendText(p, "\r\n");
        used += static_cast<std::size_t>(p - start);
        f += step;
    }
    text.resize(used);
    return text;
}

void CopySpectrumText(const SpectrumAnalyzer& analyzer, float nyquist,
                      framework::ClipboardText& clipboard, framework::MessageBox& messages) {
    if (!clipboard.SetText(BuildSpectrumText(analyzer, nyquist))) {
        messages.ShowMessage("Cannot open the Clipboard");
    }
}

} // namespace spectrum
