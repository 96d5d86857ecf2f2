#include "config/configuration_text.h"

#include "config/value_text.h"
#include "core/units.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace config {

namespace {

void AppendLine(std::string& text, const std::string& value) {
    text += value;
    text += "\r\n";
}

// A delay just below the 13.1 s limit can round up to it at six digits ("13.1"), which the
// reader then refuses; such a delay is written rounded down, so it reads back as a delay.
std::string FormatDelay(float seconds) {
    constexpr double kLimit = 13.1;
    std::string text = FormatFloat(seconds);
    double written = 0;
    std::from_chars(text.data(), text.data() + text.size(), written);
    if (seconds < kLimit && written >= kLimit) {
        text = FormatFloat(static_cast<float>(std::floor(static_cast<double>(seconds) * 1e4) / 1e4));
    }
    return text;
}

// Limits that do not depend on the document: the device's tables where there is a device.
struct Tables {
    int rateCount;        // valid rateIndex values are 0..rateCount-1
    int highestTrigger;   // valid triggerMode values are 0..highestTrigger
    int deviceRangeCount; // the device's V/div steps
};

Tables TablesOf(const core::ProgramState& state) {
    constexpr int kHighestTriggerMode = 2; // None, Rising Edge, Falling Edge
    const DeviceInfo* info = state.deviceInfo;
    if (info == nullptr) {
        return {core::kRateSteps, kHighestTriggerMode, core::kFullScaleSteps};
    }
    return {info->rate_count, std::min<int>(kHighestTriggerMode, info->trig_mode_limit),
            info->range_count};
}

bool Within(int value, int low, int high) {
    return value >= low && value <= high;
}

// Takes the values one after another and hands each to its apply function. Once the reader
// has stopped, every later step takes nothing; a limited value is still applied.
class Steps {
public:
    explicit Steps(ValueReader& reader) : reader_(reader) {}

    template <typename Apply> void Int16(Apply apply) { Take(reader_.ReadInt16(), apply); }
    template <typename Apply> void Int32(Apply apply) { Take(reader_.ReadInt32(), apply); }
    template <typename Apply> void UInt32(Apply apply) { Take(reader_.ReadUInt32(), apply); }
    template <typename Apply> void Float(Apply apply) { Take(reader_.ReadFloat(), apply); }

    ConfigurationRead Outcome() const {
        return {valuesRead_, valuesRead_ == kConfigurationValues && !reader_.Failed()};
    }

private:
    template <typename T, typename Apply> void Take(std::optional<T> value, Apply& apply) {
        if (value) {
            apply(*value);
            ++valuesRead_;
        }
    }

    ValueReader& reader_;
    int valuesRead_ = 0;
};

void ReadChannel(Steps& steps, core::ChannelSettings& ch, core::SettingOperations& ops,
                 const Tables& tables) {
    constexpr int kPositionLimit = 100;
    const int vdivCount =
        std::min({static_cast<int>(ch.rangeCount), tables.deviceRangeCount, core::kFullScaleSteps});
    steps.Int16([&](int16_t v) {
        // Channel 0 or 1 as it stands (even both the same); any other would address a
        // channel the digitiser does not have.
        if (Within(v, 0, 1)) {
            ch.channel = v;
        }
    });
    steps.Int16([&](int16_t v) {
        ch.position = static_cast<int16_t>(std::clamp<int>(v, -kPositionLimit, kPositionLimit));
    });
    steps.Float([&](float v) { ch.offsetVolts = v; });
    steps.Int16([&](int16_t v) {
        if (Within(v, 0, 1)) {
            ops.SetCoupling(ch, v);
        }
    });
    steps.Int16([&](int16_t v) {
        if (Within(v, 0, 3)) {
            ops.SetMode(ch, v);
        }
    });
    steps.Int16([&](int16_t v) {
        if (Within(v, 0, core::kProbeCount - 1)) {
            ch.probeIndex = v;
        }
    });
    steps.Int16([&](int16_t v) { ch.probeFactor = v; });
    steps.Int16([&](int16_t v) {
        if (Within(v, 0, vdivCount - 1)) {
            ops.SetVdiv(ch, v);
        }
    });
    steps.Float([&](float v) { ch.gain = v; });
    steps.Float([&](float v) { ch.offsetCorrection = v; });
}

} // namespace

std::string FormatConfiguration(const core::CQuivexDoc& document) {
    std::string text;
    const core::SweepSettings& s = document.sweep;
    AppendLine(text, FormatInteger(s.rateIndex));
    AppendLine(text, FormatInteger(s.recordLength));
    AppendLine(text, FormatInteger(s.sampleIntervalNs));
    AppendLine(text, FormatDelay(s.delaySeconds));
    AppendLine(text, FormatInteger(s.spareValue));
    AppendLine(text, FormatInteger(s.triggerMode));
    AppendLine(text, FormatInteger(s.triggerSource));
    AppendLine(text, FormatInteger(s.triggerLevel));
    AppendLine(text, FormatInteger(s.holdTime));
    AppendLine(text, FormatInteger(s.location));
    AppendLine(text, FormatInteger(s.spareFlag));
    for (const core::ChannelSettings& ch : document.channels) {
        AppendLine(text, FormatInteger(ch.channel));
        AppendLine(text, FormatInteger(ch.position));
        AppendLine(text, FormatFloat(ch.offsetVolts));
        AppendLine(text, FormatInteger(ch.coupling));
        AppendLine(text, FormatInteger(ch.mode));
        AppendLine(text, FormatInteger(ch.probeIndex));
        AppendLine(text, FormatInteger(ch.probeFactor));
        AppendLine(text, FormatInteger(ch.vdivIndex));
        AppendLine(text, FormatFloat(ch.gain));
        AppendLine(text, FormatFloat(ch.offsetCorrection));
    }
    return text;
}

ConfigurationRead ReadConfiguration(std::istream& in, core::CQuivexDoc& document,
                                    core::SettingOperations& ops, const core::ProgramState& state) {
    constexpr int kTriggerLevelLimit = 100; // percent of full scale
    const Tables tables = TablesOf(state);
    core::SweepSettings& s = document.sweep;
    ValueReader reader(in);
    Steps steps(reader);

    // Each line's setting goes in before the next is read: the record length limits the
    // location, and the channel number picks the digitiser channel of the settings after it.
    steps.Int16([&](int16_t v) {
        if (Within(v, 0, tables.rateCount - 1)) {
            ops.SetRate(s, v);
        }
    });
    steps.Int32([&](int32_t v) { ops.SetRecordLength(s, v); });
    steps.Int32([&](int32_t v) {
        // Stored as written (it may carry the two-channel factor), but an interval of 0 or
        // less is no interval: the one the rate gave stays.
        if (v > 0) {
            s.sampleIntervalNs = v;
        }
    });
    steps.Float([&](float v) { ops.SetDelay(s, v); });
    steps.Int32([&](int32_t v) { s.spareValue = v; });
    steps.Int16([&](int16_t v) {
        if (Within(v, 0, tables.highestTrigger)) {
            ops.SetTriggerMode(s, v);
        }
    });
    steps.Int16([&](int16_t v) {
        if (Within(v, 0, 2)) {
            ops.SetTriggerSource(s, v);
        }
    });
    steps.Int16([&](int16_t v) {
        ops.SetTriggerLevel(
            s, static_cast<int16_t>(std::clamp<int>(v, -kTriggerLevelLimit, kTriggerLevelLimit)));
    });
    steps.UInt32([&](uint32_t v) { s.holdTime = v; });
    steps.Int16([&](int16_t v) { ops.SetLocation(s, v); });
    steps.UInt32([&](uint32_t v) { s.spareFlag = v; });
    ReadChannel(steps, document.channels[0], ops, tables);
    ReadChannel(steps, document.channels[1], ops, tables);
    return steps.Outcome();
}

} // namespace config
