// The configuration reader on any bytes, as Open CFG reads a file into the live document of a
// started instrument:
// - every call it makes of the driver stays inside the device's tables, and so does every
//   setting of the document afterwards;
// - what was read saves as a file that reads back completely and saves again as the same text;
// - so do any settings a user can make (every one within its table or range): the file saved
//   reads back to the same settings, none dropped or taken for another.
//
// Input: the file's bytes, or (one input in four) the settings; the last bytes (taken from the
// end) size the device's tables and choose between the two.

#include "check.h"
#include "config/configuration_file.h"
#include "config/configuration_text.h"
#include "core/program_state.h"
#include "core/quivex_doc.h"
#include "core/setting_operations.h"
#include "core/units.h"
#include "scripted_driver.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>
#include <vector>

namespace {

// The device the instrument was started with: the type-1 digitiser's tables, cut to sizes the
// input chooses. Each table is exactly as long as the record says, so a read past it is an
// AddressSanitizer finding.
struct Device {
    std::vector<uint16_t> fullScaleMv;
    std::vector<int32_t> periodNs;
    DeviceInfo info{};

    explicit Device(FuzzedDataProvider& in) {
        coretest::TestDevice type1;
        info = type1.info;
        info.range_count = in.ConsumeIntegralInRange<int16_t>(1, core::kFullScaleSteps);
        info.rate_count = in.ConsumeIntegralInRange<int16_t>(1, core::kRateSteps);
        info.trig_mode_limit = in.ConsumeIntegralInRange<int16_t>(0, 6);
        info.max_samples = in.ConsumeIntegralInRange<int32_t>(500, 65536);
        for (int i = 0; i < info.range_count; ++i) {
            fullScaleMv.push_back(type1.fullScaleMv[i % core::kVdivSteps]);
        }
        periodNs.assign(type1.periodNs, type1.periodNs + info.rate_count);
        info.full_scale_mv = fullScaleMv.data();
        info.sample_period_ns = periodNs.data();
    }

    int Ranges() const { return std::min<int>(info.range_count, core::kFullScaleSteps); }
    int HighestTriggerMode() const { return std::min<int>(2, info.trig_mode_limit); }
    int MaxRecord() const {
        return std::min<int>(info.max_samples, core::CQuivexDoc::kSampleCapacity);
    }
};

// A started instrument: its live document is the active one and holds the start-up settings.
struct Instrument {
    core::ProgramState state;
    core::SettingOperations ops;
    core::CQuivexDoc live{state};
    config::ConfigurationFile file{state, ops};

    Instrument(const Device& device, const core::DriverApi& api) : ops(state, api, nullptr) {
        state.deviceInfo = &device.info;
        // As OnNewDocument makes the first document live, without its sample arrays: filling
        // them would take most of each run, and no setting reaches them.
        state.liveDocument = &live;
        state.nextDocumentIsLive = 0;
        live.isLive = 1;
        state.activeDocument = &live;
        ops.ApplySweepSettings(live.sweep);
        for (int i = 0; i < 2; ++i) {
            live.channels[i].channel = static_cast<int16_t>(i);
            ops.ApplyChannelSettings(live.channels[i]);
        }
    }
};

struct Call {
    std::string name;
    std::vector<long long> args;
};

// "set_trig(1,-25,2)" as the scripted driver records it.
Call Parse(const std::string& text) {
    Call call;
    const std::size_t open = text.find('(');
    call.name = text.substr(0, open);
    if (open == std::string::npos) {
        return call;
    }
    std::size_t at = open + 1;
    while (at < text.size() && text[at] != ')') {
        std::size_t used = 0;
        call.args.push_back(std::stoll(text.substr(at), &used));
        at += used;
        if (at < text.size() && text[at] == ',') {
            ++at;
        }
    }
    return call;
}

bool Within(long long v, long long low, long long high) {
    return v >= low && v <= high;
}

void CheckCalls(const std::vector<std::string>& calls, const Device& device) {
    for (const std::string& text : calls) {
        const Call c = Parse(text);
        const std::vector<long long>& a = c.args;
        bool inside = false;
        if (c.name == "set_vport" && a.size() == 2) {
            inside = Within(a[0], 0, 1) && Within(a[1], 0, device.Ranges() - 1);
        } else if (c.name == "set_acdc" && a.size() == 2) {
            inside = Within(a[0], 0, 1) && Within(a[1], 0, 1);
        } else if (c.name == "set_chans" && a.size() == 1) {
            inside = Within(a[0], 0, 3);
        } else if (c.name == "set_count" && a.size() == 1) {
            inside = Within(a[0], 500, device.MaxRecord());
        } else if (c.name == "set_sweep" && a.size() == 1) {
            inside = Within(a[0], 0, device.info.rate_count - 1);
        } else if (c.name == "set_trig" && a.size() == 3) {
            inside = Within(a[0], 0, device.HighestTriggerMode()) && Within(a[1], -100, 100) &&
                     Within(a[2], 0, 2);
        }
        // Anything else (arming, reading, starting or stopping the device) is no reader's call.
        FUZZ_CHECK(inside, "driver call %s is outside the device's tables", text.c_str());
    }
}

void CheckDocument(const core::CQuivexDoc& doc, const Device& device) {
    const core::SweepSettings& s = doc.sweep;
    FUZZ_CHECK(Within(s.rateIndex, 0, device.info.rate_count - 1), "rateIndex %d", s.rateIndex);
    FUZZ_CHECK(Within(s.recordLength, 500, device.MaxRecord()), "recordLength %d",
               static_cast<int>(s.recordLength));
    FUZZ_CHECK(Within(s.location, 0, core::LocationLimit(s.recordLength)), "location %d",
               s.location);
    FUZZ_CHECK(s.delaySeconds >= 0.0f && s.delaySeconds < 13.1, "delay %g",
               static_cast<double>(s.delaySeconds));
    FUZZ_CHECK(s.sampleIntervalNs > 0, "sampleIntervalNs %d", static_cast<int>(s.sampleIntervalNs));
    FUZZ_CHECK(Within(s.triggerMode, 0, device.HighestTriggerMode()), "triggerMode %d",
               s.triggerMode);
    FUZZ_CHECK(Within(s.triggerSource, 0, 2), "triggerSource %d", s.triggerSource);
    FUZZ_CHECK(Within(s.triggerLevel, -100, 100), "triggerLevel %d", s.triggerLevel);
    for (const core::ChannelSettings& ch : doc.channels) {
        FUZZ_CHECK(ch.rangeCount == device.Ranges(), "rangeCount %d", ch.rangeCount);
        FUZZ_CHECK(Within(ch.vdivIndex, 0, ch.rangeCount - 1), "vdivIndex %d", ch.vdivIndex);
        FUZZ_CHECK(Within(ch.channel, 0, 1), "channel %d", ch.channel);
        FUZZ_CHECK(Within(ch.position, -100, 100), "position %d", ch.position);
        FUZZ_CHECK(Within(ch.coupling, 0, 1), "coupling %d", ch.coupling);
        FUZZ_CHECK(Within(ch.mode, 0, 3), "mode %d", ch.mode);
        FUZZ_CHECK(Within(ch.probeIndex, 0, core::kProbeCount - 1), "probeIndex %d", ch.probeIndex);
        FUZZ_CHECK(std::isfinite(ch.offsetVolts) && std::isfinite(ch.gain) &&
                       std::isfinite(ch.offsetCorrection),
                   "offset %g, gain %g, correction %g", static_cast<double>(ch.offsetVolts),
                   static_cast<double>(ch.gain), static_cast<double>(ch.offsetCorrection));
    }
}

// Any settings a user can make: every one inside its table or range, the rest as they come.
void SetUp(FuzzedDataProvider& in, core::CQuivexDoc& doc, const Device& device) {
    const auto anyFloat = [&] {
        const float v = std::bit_cast<float>(in.ConsumeIntegral<uint32_t>());
        return std::isfinite(v) ? v : 0.0f;
    };
    core::SweepSettings& s = doc.sweep;
    s.rateIndex =
        in.ConsumeIntegralInRange<int16_t>(0, static_cast<int16_t>(device.info.rate_count - 1));
    s.recordLength = in.ConsumeIntegralInRange<int32_t>(500, device.MaxRecord());
    s.sampleIntervalNs = in.ConsumeIntegralInRange<int32_t>(1, INT32_MAX);
    // Up to the largest float below 13.1 s, the longest delay there is.
    s.delaySeconds = in.ConsumeFloatingPointInRange<float>(0.0f, std::nextafter(13.1f, 0.0f));
    s.spareValue = in.ConsumeIntegral<int32_t>();
    s.triggerMode =
        in.ConsumeIntegralInRange<int16_t>(0, static_cast<int16_t>(device.HighestTriggerMode()));
    s.triggerSource = in.ConsumeIntegralInRange<int16_t>(0, 2);
    s.triggerLevel = in.ConsumeIntegralInRange<int16_t>(-100, 100);
    s.holdTime = in.ConsumeIntegral<uint32_t>();
    s.location = static_cast<int16_t>(
        in.ConsumeIntegralInRange<int>(0, core::LocationLimit(s.recordLength)));
    s.spareFlag = in.ConsumeIntegral<uint32_t>();
    for (core::ChannelSettings& ch : doc.channels) {
        ch.channel = in.ConsumeIntegralInRange<int16_t>(0, 1);
        ch.position = in.ConsumeIntegralInRange<int16_t>(-100, 100);
        ch.offsetVolts = anyFloat();
        ch.coupling = in.ConsumeIntegralInRange<int16_t>(0, 1);
        ch.mode = in.ConsumeIntegralInRange<int16_t>(0, 3);
        ch.probeIndex = in.ConsumeIntegralInRange<int16_t>(0, core::kProbeCount - 1);
        ch.probeFactor = in.ConsumeIntegral<int16_t>();
        ch.vdivIndex =
            in.ConsumeIntegralInRange<int16_t>(0, static_cast<int16_t>(device.Ranges() - 1));
        ch.gain = anyFloat();
        ch.offsetCorrection = anyFloat();
    }
}

coretest::ScriptedDriver& Driver() {
    static coretest::ScriptedDriver driver; // one may be installed at a time
    return driver;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::UseProgramLocale(); // the texts must not depend on it
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const Device device(in);
    const bool fromFile = in.ConsumeIntegralInRange<int>(0, 3) != 0;
    const std::string folder = fuzz::ScratchFolder();
    const std::string opened = folder + "/opened.cfg";
    const std::string saved = folder + "/saved.cfg";

    coretest::ScriptedDriver& driver = Driver();
    const core::DriverApi api = driver.Api();
    Instrument first(device, api);
    if (fromFile) {
        fuzz::WriteFileOrDie(opened, in.ConsumeRemainingBytesAsString());
        driver.calls.clear();
        first.file.LoadConfiguration(opened);
        CheckCalls(driver.calls, device);
    } else {
        SetUp(in, first.live, device);
    }
    CheckDocument(first.live, device);

    FUZZ_CHECK(first.file.SaveConfiguration(saved), "cannot save %s", saved.c_str());
    const std::string text = fuzz::ReadFileOrDie(saved);
    FUZZ_CHECK(text == config::FormatConfiguration(first.live), "the file saved is not the text");

    Instrument second(device, api);
    driver.calls.clear();
    FUZZ_CHECK(second.file.LoadConfiguration(saved), "a saved file does not read back:\n%s",
               text.c_str());
    CheckCalls(driver.calls, device);
    CheckDocument(second.live, device);
    const std::string again = config::FormatConfiguration(second.live);
    FUZZ_CHECK(again == text, "saved after reading back:\n%s\nfirst saved:\n%s", again.c_str(),
               text.c_str());
    return 0;
}
