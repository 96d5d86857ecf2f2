#pragma once
// Bits of the acquisition run state, and the status modes that show where the cycle stands.

#include <cstdint>

namespace core {

inline constexpr uint16_t RS_PAUSE = 0x0001;
inline constexpr uint16_t RS_PRINTING = 0x0002;
inline constexpr uint16_t RS_SINGLE = 0x0004;
inline constexpr uint16_t RS_STOPPED = 0x8000;

enum StatusMode : uint16_t {
    kStatusSingleSweep = 0, // "SS " and the hold countdown
    kStatusPause = 1,
    kStatusTriggeredSweep = 2,
    kStatusSweep = 3,
    kStatusCalc = 4,
    kStatusHold = 5,
    kStatusLog = 6,
    kStatusPauseSweep = 7,
    kStatusNone = 0xFFFF,
};

// Hints passed when all views of a document are told to update.
enum UpdateHint : int {
    kHintErase = 0,
    kHintNewSweep = 1,
    kHintSweepComplete = 2,
    kHintNewSamples = 3,
    kHintRedraw = 4, // location, a cursor or the view's settings changed
};

} // namespace core
