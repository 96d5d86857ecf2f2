/*
 * Moves a location by one or ten divisions, and refuses a step that does not fit rather than
 * shortening it.
 */
#include "core/location_steps.h"

#include "core/units.h"

namespace core {

int StepLocation(int location, int32_t recordLength, LocationStep step, RightTenStop stop) {
    const int last = LocationLimit(recordLength);
    switch (step) {
    case LocationStep::kLeft:
        return location >= 1 ? location - 1 : location;
    case LocationStep::kRight:
        return location < last ? location + 1 : location;
    case LocationStep::kLeftTen:
        return location >= 10 ? location - 10 : location;
    case LocationStep::kRightTen: {
        // With 1000 samples the last location is 10: from 0, kAtLast steps to 10 and kBeforeLast
        // stays.
        const bool room =
            stop == RightTenStop::kAtLast ? location <= last - 10 : location < last - 10;
        return room ? location + 10 : location;
    }
    }
    return location;
}

} // namespace core
