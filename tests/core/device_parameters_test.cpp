// The device parameters by the digitiser's type code, which both programs set at start-up.

#include "core/device_parameters.h"
#include "core/sample_to_row.h"

#include <gtest/gtest.h>

namespace {

TEST(DeviceParametersTest, EachTypeSetsItsRowAndAnUnknownTypeKeepsTypeAndCounts) {
    struct Case {
        int devType;
        core::SampleToRowFn sampleToRow;
        int16_t family;
        int32_t deviceType;
        // Counts run from 256 (2^8) through 4096 (2^12) to 65536 (2^16), and the last does not fit
        // in an int16_t.
        int32_t fullScaleCounts;
        int16_t twoChannelFactor;
        // The expected return value of SetDeviceParameters: false for type 1, true for the other
        // codes listed, the unknown ones included.
        bool deviceLabels;
    };
    // The state starts from values no row sets, so a field left alone shows.
    constexpr int32_t kEarlierType = 7;
    constexpr int32_t kEarlierCounts = 1234;
    // For the unknown codes -1 and 2 the call still writes the conversion function, family and
    // factor, with the same values as for type 1 (SampleToRowType1, 0 and 1), while type and
    // counts must still read 7 and 1234.
    const Case cases[] = {
        {1, core::SampleToRowType1, 0, 1, 256, 1, false},
        {200, core::SampleToRowType200, 200, 200, 4096, 1, true},
        {212, core::SampleToRowType212, 212, 212, 4096, 2, true},
        {216, core::SampleToRowType216, 216, 216, 65536, 2, true},
        {-1, core::SampleToRowType1, 0, kEarlierType, kEarlierCounts, 1, true},
        {2, core::SampleToRowType1, 0, kEarlierType, kEarlierCounts, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.devType);
        // A new state per case keeps one row's results from passing as the next row's.
        core::ProgramState state;
        state.SampleToRow = core::SampleToRowType216;
        state.deviceFamily = 99;
        state.deviceType = kEarlierType;
        state.fullScaleCounts = kEarlierCounts;
        state.twoChannelFactor = 3;
        EXPECT_EQ(core::SetDeviceParameters(state, c.devType), c.deviceLabels);
        EXPECT_EQ(state.SampleToRow, c.sampleToRow);
        EXPECT_EQ(state.deviceFamily, c.family);
        EXPECT_EQ(state.deviceType, c.deviceType);
        EXPECT_EQ(state.fullScaleCounts, c.fullScaleCounts);
        EXPECT_EQ(state.twoChannelFactor, c.twoChannelFactor);
    }
}

} // namespace
