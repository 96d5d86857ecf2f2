#pragma once
// The vertical scale of the spectrum plot: the values at its top and bottom edges, chosen for
// each frame, and the scale already on screen with the hysteresis of the automatic bottom.

#include <cstdint>

namespace spectrum {

inline constexpr int kRangeCodes = 10; // 0 automatic, 1 ... 9 fixed

// Dynamic range in dB below the top for a fixed range code (1 ... 9); 0 for automatic or a
// code outside the table.
float fixedRangeDb(int rangeCode);

struct VerticalScale {
    // A higher bottom (by more than 10 dB) is taken only on this many updates asking for it.
    static constexpr int16_t kRaiseUpdates = 5;

    float scaleTop = 0.0f;
    float scaleBottom = 1.0f;
    float prevTop = -1.0f; // scale of the traces on screen
    float prevBottom = -2.0f;
    int16_t raiseCount = 0; // updates that wanted a higher bottom, since it last rose

    // dB scale for a frame of reference level refLevel whose smallest value on screen is
    // minimum: top in steps of 10 dB strictly above a negative reference, bottom in steps of
    // 10 dB just below the minimum with hysteresis, or rangeCode's range below the top.
    void chooseDecibels(float refLevel, float minimum, int rangeCode);

    // The mW decades: 10^-3 ... 10^38 mW, the largest a float holds.
    static constexpr int kFirstMilliwattDecade = -3;
    static constexpr int kLastMilliwattDecade = 38;

    // mW scale: top the smallest decade from 0.001 mW that is not below refLevel (the float
    // nearest to that power of ten), bottom 0.
    void chooseMilliwatts(float refLevel);

    // Takes the chosen scale into use. Returns true when it differs from the one in use.
    bool takeIntoUse();

    // Back to the values of a new view.
    void reset() { *this = VerticalScale{}; }
};

} // namespace spectrum
