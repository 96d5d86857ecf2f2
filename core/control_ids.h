#pragma once
// Ids of the control-bar controls that the setting operations bring into line.

namespace core::ids {

// Sweep control bar.
inline constexpr int kRateCombo = 125;
inline constexpr int kTriggerModeCombo = 126;
inline constexpr int kTriggerSourceCombo = 127;
inline constexpr int kLocationEdit = 140;

// Channel control bar.
inline constexpr int kCh1CouplingCombo = 133;
inline constexpr int kCh1VdivCombo = 134;
inline constexpr int kCh2VdivCombo = 135; // the sweep bar's Erase button shares the id
inline constexpr int kCh2CouplingCombo = 136;

inline constexpr int VdivCombo(int channel) {
    return channel == 0 ? kCh1VdivCombo : kCh2VdivCombo;
}
inline constexpr int CouplingCombo(int channel) {
    return channel == 0 ? kCh1CouplingCombo : kCh2CouplingCombo;
}

} // namespace core::ids
