/*
 * Routes the driver's plain functions to the one installed ScriptedDriver. Each function finds
 * that object through a file-wide pointer, appends its call text, then answers with a fixed value
 * or from the object's script. The constructor sets the pointer and the destructor clears it, so
 * the object must outlive the use of its function table.
 */
#include "scripted_driver.h"

#include <algorithm>
#include <stdexcept>

namespace coretest {

namespace {
ScriptedDriver* current = nullptr;

// Throws when a driver function is called before construction or after destruction, instead of
// following a null pointer.
ScriptedDriver& Current() {
    if (current == nullptr) {
        throw std::logic_error("no ScriptedDriver installed");
    }
    return *current;
}

// Writes arguments without spaces, because tests match this text exactly. long long holds both the
// signed and the unsigned 32-bit arguments unchanged.
std::string Call(const char* name, std::initializer_list<long long> args) {
    std::string text = name;
    text += '(';
    bool first = true;
    for (const long long a : args) {
        if (!first) {
            text += ',';
        }
        text += std::to_string(a);
        first = false;
    }
    return text + ')';
}

const DeviceInfo* Qvaconfig(int32_t index) {
    Current().calls.push_back(Call("qvaconfig", {index}));
    return Current().configInfo;
}
void Startqva(int32_t index) {
    Current().calls.push_back(Call("startqva", {index}));
}
void Endqva() {
    Current().calls.push_back("endqva()");
}
int32_t SetVport(int32_t channel, int32_t range) {
    Current().calls.push_back(Call("set_vport", {channel, range}));
    return 0;
}
int32_t SetAcdc(int32_t channel, int32_t coupling) {
    Current().calls.push_back(Call("set_acdc", {channel, coupling}));
    return 0;
}
int32_t SetChans(int32_t mask) {
    Current().calls.push_back(Call("set_chans", {mask}));
    return 0;
}
int32_t SetCount(uint32_t samples) {
    Current().calls.push_back(Call("set_count", {samples}));
    return 0;
}
int32_t SetSweep(int32_t rate) {
    Current().calls.push_back(Call("set_sweep", {rate}));
    return 0;
}
int32_t SetTrig(int32_t mode, int32_t level, int32_t source) {
    Current().calls.push_back(Call("set_trig", {mode, level, source}));
    return 0;
}
int32_t Trigcapdly(int32_t ticks) {
    ScriptedDriver& d = Current();
    d.calls.push_back(Call("trigcapdly", {ticks}));
    // A new arm starts a new sweep, so the next read asks signal for index 0 again.
    d.pairsDelivered = 0;
    return 0;
}
int32_t ChkTrace() {
    ScriptedDriver& d = Current();
    // Recorded without parentheses, unlike endqva(), so searches must use this spelling.
    d.calls.push_back("chk_trace");
    if (d.chkTraceResults.empty()) {
        return 0;
    }
    const int32_t result = d.chkTraceResults.front();
    d.chkTraceResults.pop_front();
    return result;
}
uint32_t ReadSamples(int16_t* ch1, int16_t* ch2, uint32_t maxPairs) {
    ScriptedDriver& d = Current();
    d.calls.push_back(Call("read_samples", {maxPairs}));
    // With pairsPerRead 300, a request for 500 returns 300, and the next read continues at index
    // 300. Both buffers need room for the pairs returned.
    const uint32_t n = std::min(maxPairs, d.pairsPerRead);
    for (uint32_t i = 0; i < n; ++i) {
        ch1[i] = d.signal(0, d.pairsDelivered + i);
        ch2[i] = d.signal(1, d.pairsDelivered + i);
    }
    d.pairsDelivered += n;
    return n;
}
} // namespace

ScriptedDriver::ScriptedDriver() {
    // Throwing before the assignment leaves the first driver installed, as the destructor does not
    // run for an object whose constructor failed.
    if (current != nullptr) {
        throw std::logic_error("a ScriptedDriver is already installed");
    }
    current = this;
}

ScriptedDriver::~ScriptedDriver() {
    current = nullptr;
}

// The table holds no link to this object; its functions act on whichever driver is installed when
// they are called.
core::DriverApi ScriptedDriver::Api() const {
    core::DriverApi api;
    api.qvaconfig = Qvaconfig;
    api.startqva = Startqva;
    api.endqva = Endqva;
    api.set_vport = SetVport;
    api.set_acdc = SetAcdc;
    api.set_chans = SetChans;
    api.set_count = SetCount;
    api.set_sweep = SetSweep;
    api.set_trig = SetTrig;
    api.trigcapdly = Trigcapdly;
    api.chk_trace = ChkTrace;
    api.read_samples = ReadSamples;
    return api;
}

int ScriptedDriver::Count(const std::string& prefix) const {
    // rfind from position 0 matches at the start only. "set_c" counts both set_chans and
    // set_count, and an empty prefix counts every call.
    return static_cast<int>(std::count_if(
        calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
}

std::vector<std::string>
ScriptedDriver::CallsStartingWith(const std::vector<std::string>& prefixes) const {
    std::vector<std::string> out;
    for (const std::string& c : calls) {
        for (const std::string& p : prefixes) {
            if (c.rfind(p, 0) == 0) {
                out.push_back(c);
                // A call matching several prefixes is listed once; results keep the order of the
                // calls, not of the prefixes.
                break;
            }
        }
    }
    return out;
}

} // namespace coretest
