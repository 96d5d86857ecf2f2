#pragma once
// The 31 values of a configuration file, in their order: the sweep settings, then channel 1
// and channel 2. Writing them, reading them, and applying what was read.

#include "core/quivex_doc.h"
#include "core/setting_operations.h"
#include "core/settings.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace config {

inline constexpr int kConfigurationValues = 31;

// One value a line, each line ended by CR LF: the files stay byte for byte like those the
// instrument has always written, and readers take any white space.
std::string FormatConfiguration(const core::CQuivexDoc& document);

// What value `number` (1 to 31, the line of the file) holds: "rate", "channel 1 V/div", ...
std::string ValueName(int number);

// The values of a file, read but not applied. Fields a file does not hold keep their initial
// values.
struct ConfigurationValues {
    core::SweepSettings sweep;
    std::array<core::ChannelSettings, 2> channels;
};

// Reads the 31 values of `text` in file order, each as its field's type, separated by any white
// space; what follows them is not looked at. Nothing when a value is missing, is not a number of
// its kind, or is a whole number beyond its field's type: then `why` names the first such value.
std::optional<ConfigurationValues> ParseConfiguration(std::string_view text, std::string& why);

// Applies checked values (CheckConfiguration) to `document` in file order, each as soon as the
// one before it is in: the settings the digitiser needs go through `operations` (the caller makes
// `document` the live and active one so the live guard passes), the others are stored. The
// setting operations limit as they always do (a record below 500 samples, a location past the
// record, a delay of 13.1 s or more); a trigger level or position beyond 100 is limited to it,
// and a sample interval of 0 or less leaves the one the rate gave.
void ApplyConfiguration(const ConfigurationValues& values, core::CQuivexDoc& document,
                        core::SettingOperations& operations);

} // namespace config
