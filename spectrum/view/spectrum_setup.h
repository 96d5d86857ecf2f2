#pragma once
// The values the Spectrum Setup dialog collects, how the view presets them and what they
// change. The dialog only holds them; the view's setup command applies them.

#include "spectrum/compute/spectrum_computation.h"

#include <array>
#include <cstdint>

namespace spectrum {

struct SpectrumSetupValues {
    int dbChecked = 0;        // values in dB (relative to 1 mW); 0 = mW
    int logChecked = 0;       // logarithmic frequency axis
    int phaseChecked = 0;     // phase trace (linear axis only)
    int averageChoice = -1;   // 0 instantaneous, 1 average, 2 peak hold
    int sizeChoice = 0;       // 0 ... 5 for 256 ... 8192 points
    int windowChoice = 0;     // window type 0 ... 5
    int16_t rangeChoice = 0;  // 0 automatic, 1 ... 9 fixed ranges
    int averageModeValue = 0; // the analyzer's mode for averageChoice: 0, 1 or -1 (preset with
                              // the mode in force, set again on OK)
};

inline constexpr int kSizeChoices = 6;
inline constexpr int kWindowChoices = 6;
inline constexpr int kRangeChoices = 10;
inline constexpr int kMinSizeLog2 = 8;

// Samples per sweep that hold at least one frame of each transform size, 256 ... 8192.
inline constexpr std::array<int32_t, kSizeChoices> kRecordLengthForSize{500,  550,  1050,
                                                                        2050, 4100, 8200};

// The dialog's averaging choice for an analyzer mode: 0 -> 0, positive -> 1, negative -> 2.
int AverageChoiceOf(int averageMode);
// The analyzer mode of a choice; `unchanged` for a choice outside 0 ... 2.
int AverageModeOf(int averageChoice, int unchanged);

// The members as the setup command fills them before the dialog opens.
SpectrumSetupValues PresetSetupValues(const SpectrumSettings& settings,
                                      const SpectrumAnalyzer& analyzer);

struct SetupResult {
    SpectrumSettings settings;
    bool changed = false; // a setting differs: the view is rebuilt
};

// The settings after OK: each member that differs from its setting replaces it. A member
// outside its list (which the dialog cannot produce) leaves its setting as it is.
SetupResult SettingsAfterSetup(const SpectrumSettings& current, const SpectrumSetupValues& values);

} // namespace spectrum
