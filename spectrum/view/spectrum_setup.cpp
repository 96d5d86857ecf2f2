/*
 * Translates between the settings in force and the dialog's plain integers, in both directions,
 * without touching the view. PresetSetupValues fills the values before the dialog opens;
 * SettingsAfterSetup merges them into a copy of the current settings and reports whether a rebuild
 * is due. Averaging stays outside that merge, since the mode belongs to the analyzer and the
 * caller applies it.
 */
#include "spectrum/view/spectrum_setup.h"

#include "spectrum_analyzer.h"

#include <type_traits>

namespace spectrum {

int AverageChoiceOf(int averageMode) {
    if (averageMode == 0) {
        return 0;
    }
    return averageMode > 0 ? 1 : 2;
}

int AverageModeOf(int averageChoice, int unchanged) {
    switch (averageChoice) {
    case 0:
        return 0;
    case 1:
        return 1;
    case 2:
        return -1;
    default:
        return unchanged;
    }
}

SpectrumSetupValues PresetSetupValues(const SpectrumSettings& settings,
                                      const SpectrumAnalyzer& analyzer) {
    SpectrumSetupValues v;
    v.dbChecked = settings.dbScale != 0 ? 1 : 0;
    v.logChecked = settings.logAxis != 0 ? 1 : 0;
    v.phaseChecked = settings.phaseShown != 0 ? 1 : 0;
    v.averageChoice = AverageChoiceOf(analyzer.averageMode);
    v.averageModeValue = AverageModeOf(v.averageChoice, 0);
    v.sizeChoice = settings.fftLog2 - kMinSizeLog2;
    v.windowChoice = settings.windowCode;
    v.rangeChoice = settings.rangeCode;
    return v;
}

SetupResult SettingsAfterSetup(const SpectrumSettings& current, const SpectrumSetupValues& v) {
    SetupResult r{current, false};
    SpectrumSettings& s = r.settings;
    // Compares before casting to the setting's own type. One differing member is enough to set
    // changed, and later equal ones do not reset it.
    const auto take = [&r](auto& setting, auto value) {
        if (setting != value) {
            setting = static_cast<std::remove_reference_t<decltype(setting)>>(value);
            r.changed = true;
        }
    };
    take(s.dbScale, v.dbChecked != 0 ? 1 : 0);
    take(s.logAxis, v.logChecked != 0 ? 1 : 0);
    take(s.phaseShown, v.phaseChecked != 0 ? 1 : 0);
    if (v.sizeChoice >= 0 && v.sizeChoice < kSizeChoices) {
        take(s.fftLog2, v.sizeChoice + kMinSizeLog2);
        // Half the transform size: choice 2 gives fftLog2 10, a 1024-point transform and 512 bins.
        s.binCount = 1 << (s.fftLog2 - 1);
    }
    if (v.windowChoice >= 0 && v.windowChoice < kWindowChoices) {
        take(s.windowCode, v.windowChoice);
    }
    if (v.rangeChoice >= 0 && v.rangeChoice < kRangeChoices) {
        take(s.rangeCode, v.rangeChoice);
    }
    return r;
}

} // namespace spectrum
