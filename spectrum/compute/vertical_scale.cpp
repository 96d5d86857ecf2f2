#include "spectrum/compute/vertical_scale.h"

#include <algorithm>
#include <cmath>

namespace spectrum {
namespace {

constexpr float kFixedRangeDb[kRangeCodes] = {0, 140, 120, 100, 80, 70, 60, 50, 40, 30};

// The loops below step by 10 dB; an infinite level would never be reached. Levels from
// `decibels` are always finite, this only keeps the loops bounded for any caller.
float bounded(float db) {
    return std::clamp(db, -1000.0f, 1000.0f);
}

float decade(int exponent) {
    return static_cast<float>(std::pow(10.0, exponent));
}

} // namespace

float fixedRangeDb(int rangeCode) {
    return rangeCode > 0 && rangeCode < kRangeCodes ? kFixedRangeDb[rangeCode] : 0.0f;
}

void VerticalScale::chooseDecibels(float refLevel, float minimum, int rangeCode) {
    float top = 0.0f;
    if (0.0f < refLevel) {
        const float ref = bounded(refLevel);
        while (top < ref) {
            top += 10.0f;
        }
    } else {
        const float ref = bounded(refLevel); // NaN stays NaN: the loop does not run
        while (ref + 10.0f < top) {
            top -= 10.0f;
        }
    }

    float bottom = -10.0f;
    const float m = bounded(minimum);
    while (bottom > m) {
        bottom -= 10.0f;
    }
    // A bottom more than 10 dB above the one in use waits for five such updates; the count is
    // kept by updates that do not ask for it, and a lower bottom is taken at once.
    if (bottom - 10.0f > prevBottom) {
        ++raiseCount;
        if (raiseCount < kRaiseUpdates) {
            bottom = prevBottom;
        } else {
            raiseCount = 0;
        }
    }
    if (rangeCode != 0) {
        bottom = top - fixedRangeDb(rangeCode);
    }
    scaleTop = top;
    scaleBottom = bottom;
}

void VerticalScale::chooseMilliwatts(float refLevel) {
    // Each decade is the float nearest to its power of ten; multiplying by ten step by step
    // would carry the rounding of 0.001 up (10000.001, 100000.008).
    int exponent = kFirstMilliwattDecade;
    float top = decade(exponent);
    while (top < refLevel && exponent < kLastMilliwattDecade) {
        top = decade(++exponent);
    }
    scaleTop = top;
    scaleBottom = 0.0f;
}

bool VerticalScale::takeIntoUse() {
    if (scaleTop == prevTop && scaleBottom == prevBottom) {
        return false;
    }
    prevTop = scaleTop;
    prevBottom = scaleBottom;
    return true;
}

} // namespace spectrum
