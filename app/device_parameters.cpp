/*
 * Sets the conversion function and scale values in the program state that belong to a device type.
 * The result is false for type 1 alone; every other number, unknown ones included, gives true, so
 * true does not mean that the type was recognised.
 */
#include "app/device_parameters.h"

namespace app {

bool SetDeviceParameters(core::ProgramState& state, int dev_type) {
    switch (dev_type) {
    case 1:
        state.SampleToRow = core::SampleToRowType1;
        // Type 1 has family 0; for types 200, 212 and 216 the two numbers are equal.
        state.deviceFamily = 0;
        state.deviceType = 1;
        state.fullScaleCounts = 256;
        state.twoChannelFactor = 1;
        return false;
    case 200:
        state.SampleToRow = core::SampleToRowType200;
        state.deviceFamily = 200;
        state.deviceType = 200;
        state.fullScaleCounts = 4096;
        state.twoChannelFactor = 1;
        return true;
    case 212:
        state.SampleToRow = core::SampleToRowType212;
        state.deviceFamily = 212;
        state.deviceType = 212;
        state.fullScaleCounts = 4096;
        state.twoChannelFactor = 2;
        return true;
    case 216:
        state.SampleToRow = core::SampleToRowType216;
        state.deviceFamily = 216;
        state.deviceType = 216;
        state.fullScaleCounts = 65536;
        state.twoChannelFactor = 2;
        return true;
    // This branch does not write deviceType or fullScaleCounts, so both hold whatever they held
    // before the call.
    default:
        // An unknown type (-1 for a port without an address) keeps the type-1 values.
        state.SampleToRow = core::SampleToRowType1;
        state.deviceFamily = 0;
        state.twoChannelFactor = 1;
        return true;
    }
}

} // namespace app
