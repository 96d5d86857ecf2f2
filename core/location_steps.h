#pragma once
// The four location buttons of the sweep bar and of the Sweep Setup dialog: "<-" and "->" move
// the first displayed division by one, "<<-" and "->>" by ten, and a step is taken only when it
// lands inside 0 .. recordLength ÷ 50 − 10, the last location that still shows ten divisions.

#include <cstdint>

namespace core {

enum class LocationStep { kLeft, kRight, kLeftTen, kRightTen }; // "<-", "->", "<<-", "->>"

// Where "->>" stops: the bar's steps while it lands on the last location at most; the Sweep
// Setup dialog's stops one step earlier, stepping only while it lands before the last location.
enum class RightTenStop { kAtLast, kBeforeLast };

// The location after `step` from `location` in a record of `recordLength` samples; `location`
// itself when the step is not taken.
int StepLocation(int location, int32_t recordLength, LocationStep step,
                 RightTenStop stop = RightTenStop::kAtLast);

} // namespace core
