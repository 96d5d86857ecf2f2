#pragma once
// The level correction of the plotted spectrum, chosen by transform size and window. It acts
// only on the plot rows; readouts, scale and copied text use the uncorrected values.

namespace spectrum {

inline constexpr int kMinFftLog2 = 8;  // 256 points
inline constexpr int kMaxFftLog2 = 13; // 8192 points
inline constexpr int kWindowTypes = 6;

// The factor for 2^fftLog2 points and window type windowCode. Arguments outside the table are
// limited to its edges.
float displayCorrectionFactor(int fftLog2, int windowCode);

// The correction as the rows use it: the factor in mW mode; in dB mode 10 log10 of the factor
// (floored at 1e-15).
float displayCorrectionFor(int fftLog2, int windowCode, bool decibelScale);

} // namespace spectrum
