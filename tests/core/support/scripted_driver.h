#pragma once
// A scripted stand-in for the driver library: records every call as text and answers from a
// script. Only one can be installed at a time (the DriverApi holds plain function pointers).

#include "core/driver_api.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace coretest {

// A digitiser description like the real one of type 1, with its own tables.
struct TestDevice {
    uint16_t fullScaleMv[15] = {30000, 15000, 6000, 3000, 1500, 600, 300, 150};
    int32_t periodNs[20] = {2000000000, 1000000000, 400000000, 200000000, 100000000,
                            40000000,   20000000,   10000000,  4000000,   2000000,
                            1000000,    400000,     200000,    100000,    40000,
                            20000,      10000,      4000,      2000,      1000};
    DeviceInfo info{1, 0x0902, 6, 8, fullScaleMv, 20, 12, periodNs, 16384};
};

class ScriptedDriver {
public:
    ScriptedDriver();
    ~ScriptedDriver();
    ScriptedDriver(const ScriptedDriver&) = delete;
    ScriptedDriver& operator=(const ScriptedDriver&) = delete;

    core::DriverApi Api() const;

    // Every call, e.g. "set_vport(0,3)", "trigcapdly(0)", "chk_trace", "read_samples(500)".
    std::vector<std::string> calls;
    // Calls whose text starts with `prefix`.
    int Count(const std::string& prefix) const;
    std::vector<std::string> CallsStartingWith(const std::vector<std::string>& prefixes) const;

    std::deque<int32_t> chkTraceResults; // answered in order; 0 once empty
    uint32_t pairsPerRead = 0xFFFFFFFFu; // most pairs one read_samples delivers
    // Sample value of pair `index` (counted over the whole sweep) for channel 0 or 1.
    std::function<int16_t(int channel, uint32_t index)> signal = [](int, uint32_t) {
        return int16_t{0};
    };
    const DeviceInfo* configInfo = nullptr; // what qvaconfig returns

    uint32_t pairsDelivered = 0; // since the last trigcapdly
};

} // namespace coretest
