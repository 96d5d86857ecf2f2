/*
 * Refuses a configuration whose table indexes are out of range before it reaches the setting
 * operations. ReadConfiguration parses the text, has CheckConfiguration compare the values with
 * limits drawn from the device, the document and the program, and applies them last. In each
 * function an empty optional means success and a string is the reason for refusal.
 */
#include "config/configuration_check.h"

#include "core/units.h"

#include <algorithm>

namespace config {

namespace {

constexpr int kHighestTriggerMode = 2;   // Off, Rise, Fall
constexpr int kHighestTriggerSource = 2; // CH 1, CH 2, EXT
constexpr int kHighestCoupling = 1;      // AC, DC
constexpr int kHighestMode = 3;          // OFF, ON, Invert, ADD
constexpr int kHighestChannel = 1;       // the digitiser's two channels

struct Entry {
    int number; // the value's line in the file
    int value;
    int highest; // the table holds 0 to highest
};

// Entries are tried in list order, so the first bad one is reported. An empty table arrives as
// highest -1: every value then fails, and the message says "none" instead of "0 to -1".
std::optional<std::string> FirstOutside(std::initializer_list<Entry> entries) {
    for (const Entry& e : entries) {
        if (e.value < 0 || e.value > e.highest) {
            return "value " + std::to_string(e.number) + " (" + ValueName(e.number) + ") is " +
                   std::to_string(e.value) + "; there are " +
                   (e.highest < 0 ? std::string("none") : "0 to " + std::to_string(e.highest));
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> CheckConfiguration(const ConfigurationValues& values,
                                              const core::CQuivexDoc& document,
                                              const core::ProgramState& state) {
    // The device's tables where there is a device, else the program's own.
    const DeviceInfo* info = state.deviceInfo;
    const int rates = info != nullptr ? info->rate_count : core::kRateSteps;
    // trig_mode_limit is itself the highest index, not a count like rate_count, so nothing is
    // subtracted. A limit of 1 allows 0 and 1; a limit above 2 is cut to 2.
    const int triggerModes = std::min<int>(
        kHighestTriggerMode, info != nullptr ? info->trig_mode_limit : kHighestTriggerMode);
    const int deviceRanges = info != nullptr ? info->range_count : core::kFullScaleSteps;
    const core::SweepSettings& s = values.sweep;
    if (auto outside = FirstOutside({{1, s.rateIndex, rates - 1},
                                     {6, s.triggerMode, triggerModes},
                                     {7, s.triggerSource, kHighestTriggerSource}})) {
        return outside;
    }
    constexpr int kFirstChannelValue = 12;
    constexpr int kChannelValues = 10;
    for (std::size_t i = 0; i < values.channels.size(); ++i) {
        const core::ChannelSettings& ch = values.channels[i];
        // Value numbers run on from channel to channel: the first starts at 12, the second at 22,
        // so their V/div values are 19 and 29.
        const int first = kFirstChannelValue + static_cast<int>(i) * kChannelValues;
        // The index must fit the document's, the device's and the program's range counts at once,
        // so the smallest decides: 10, 8 and 12 would allow 0 to 7. The document's count is the
        // one in force before the file is applied.
        const int vdivSteps = std::min({static_cast<int>(document.channels[i].rangeCount),
                                        deviceRanges, core::kFullScaleSteps});
        if (auto outside = FirstOutside({{first, ch.channel, kHighestChannel},
                                         {first + 3, ch.coupling, kHighestCoupling},
                                         {first + 4, ch.mode, kHighestMode},
                                         {first + 5, ch.probeIndex, core::kProbeCount - 1},
                                         {first + 7, ch.vdivIndex, vdivSteps - 1}})) {
            return outside;
        }
    }
    return std::nullopt;
}

std::optional<std::string> ReadConfiguration(std::string_view text, core::CQuivexDoc& document,
                                             core::SettingOperations& operations,
                                             const core::ProgramState& state) {
    std::string why;
    const std::optional<ConfigurationValues> values = ParseConfiguration(text, why);
    if (!values) {
        return why;
    }
    if (auto outside = CheckConfiguration(*values, document, state)) {
        return outside;
    }
    ApplyConfiguration(*values, document, operations);
    return std::nullopt;
}

} // namespace config
