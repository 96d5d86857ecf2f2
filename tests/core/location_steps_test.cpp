// The location buttons' rule, which the sweep bar and the Sweep Setup dialog share: each step at
// the edges where it is last taken and first refused, and "->>" of each caller.

#include "core/location_steps.h"

#include <gtest/gtest.h>

namespace {

using core::LocationStep;
using core::RightTenStop;

TEST(LocationStepsTest, StepsOnlyWhileTheyLandInsideTheRecord) {
    struct Case {
        int32_t recordLength;
        int location;
        LocationStep step;
        RightTenStop stop;
        int expected;
    };
    constexpr auto kBar = RightTenStop::kAtLast;
    constexpr auto kDialog = RightTenStop::kBeforeLast;
    // 2000 samples are 40 divisions: the last location is 30.
    const Case cases[] = {
        {2000, 1, LocationStep::kLeft, kBar, 0},
        {2000, 0, LocationStep::kLeft, kBar, 0},
        {2000, 30, LocationStep::kLeft, kDialog, 29},
        {2000, 29, LocationStep::kRight, kBar, 30},
        {2000, 30, LocationStep::kRight, kBar, 30},
        {2000, 29, LocationStep::kRight, kDialog, 30},
        {2000, 30, LocationStep::kRight, kDialog, 30},
        {2000, 10, LocationStep::kLeftTen, kBar, 0},
        {2000, 9, LocationStep::kLeftTen, kBar, 9},
        {2000, 27, LocationStep::kLeftTen, kDialog, 17},
        {2000, 20, LocationStep::kRightTen, kBar, 30},
        {2000, 21, LocationStep::kRightTen, kBar, 21},
        {2000, 19, LocationStep::kRightTen, kDialog, 29},
        {2000, 20, LocationStep::kRightTen, kDialog, 20},
        // 1000 samples: "->" reaches 10; "->>" from 0 lands on 10, where only the bar's goes.
        {1000, 9, LocationStep::kRight, kBar, 10},
        {1000, 0, LocationStep::kRightTen, kBar, 10},
        {1000, 0, LocationStep::kRightTen, kDialog, 0},
        // A record of ten divisions or fewer (a log's may be shorter) has only location 0.
        {500, 0, LocationStep::kRight, kBar, 0},
        {500, 0, LocationStep::kRightTen, kBar, 0},
        {100, 0, LocationStep::kRight, kBar, 0},
        {100, 0, LocationStep::kRightTen, kBar, 0},
        // The record's last partial division does not count.
        {1049, 9, LocationStep::kRight, kBar, 10},
        {1049, 10, LocationStep::kRight, kBar, 10},
        {1499, 10, LocationStep::kRightTen, kBar, 10},
        {1500, 10, LocationStep::kRightTen, kBar, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "record " << c.recordLength << ", location " << c.location << ", step "
                     << static_cast<int>(c.step) << ", stop " << static_cast<int>(c.stop));
        EXPECT_EQ(core::StepLocation(c.location, c.recordLength, c.step, c.stop), c.expected);
    }
}

} // namespace
