#include "core/device_parameters.h"

#include <iterator>

namespace core {

namespace {

struct DeviceRow {
    int devType;
    SampleToRowFn sampleToRow;
    int16_t family;
    int32_t fullScaleCounts;
    int16_t twoChannelFactor;
    bool deviceLabels; // the bars show the device's own labels
};

constexpr DeviceRow kDevices[] = {
    {1, SampleToRowType1, 0, 256, 1, false},
    {200, SampleToRowType200, 200, 4096, 1, true},
    {212, SampleToRowType212, 212, 4096, 2, true},
    {216, SampleToRowType216, 216, 65536, 2, true},
};

} // namespace

bool SetDeviceParameters(ProgramState& state, int dev_type) {
    for (const DeviceRow& row : kDevices) {
        if (row.devType == dev_type) {
            state.SampleToRow = row.sampleToRow;
            state.deviceFamily = row.family;
            state.deviceType = row.devType;
            state.fullScaleCounts = row.fullScaleCounts;
            state.twoChannelFactor = row.twoChannelFactor;
            return row.deviceLabels;
        }
    }
    // An unknown type (-1 for a port without an address) keeps the type-1 conversion and
    // leaves the type and full-scale counts as they were.
    state.SampleToRow = SampleToRowType1;
    state.deviceFamily = 0;
    state.twoChannelFactor = 1;
    return true;
}

} // namespace core
