#pragma once
// The one check of a configuration's values that both programs make before any value is
// applied: every value that picks an entry of a table (the device's rates and V/div steps, the
// trigger modes and sources, the couplings, channel modes, probes and channels) lies in it.

#include "config/configuration_text.h"
#include "core/program_state.h"
#include "core/quivex_doc.h"
#include "core/setting_operations.h"

#include <optional>
#include <string>
#include <string_view>

namespace config {

// Nothing when every table value lies in its table; otherwise why not, naming the first value
// that does not and the entries there are: "value 19 (channel 1 V/div) is 12; there are 0 to 7".
std::optional<std::string> CheckConfiguration(const ConfigurationValues& values,
                                              const core::CQuivexDoc& document,
                                              const core::ProgramState& state);

// Parses and checks `text`, then applies it to `document` (ApplyConfiguration). A file with any
// problem is refused whole: nothing is applied and the result says why.
std::optional<std::string> ReadConfiguration(std::string_view text, core::CQuivexDoc& document,
                                             core::SettingOperations& operations,
                                             const core::ProgramState& state);

} // namespace config
