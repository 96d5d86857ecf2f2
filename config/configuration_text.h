#pragma once
// The 31 values of a configuration file, in their order: the sweep settings, then channel 1
// and channel 2.

#include "core/program_state.h"
#include "core/quivex_doc.h"
#include "core/setting_operations.h"

#include <istream>
#include <string>

namespace config {

inline constexpr int kConfigurationValues = 31;

// One value a line, each line ended by CR LF: the files stay byte for byte like those the
// instrument has always written, and readers take any white space.
std::string FormatConfiguration(const core::CQuivexDoc& document);

// Reads the values in file order into `document`, applying each as soon as it is read: the
// settings the digitiser needs go through `operations` (the caller makes `document` the live
// and active one so the live guard passes), the others are stored.
//
// Reading stops at the first value that is missing or unreadable; that setting and all later
// ones keep their values. A whole number outside its field's type is limited to the type,
// applied, and stops the reading. A readable value outside its table (an index or a choice the
// device does not have) is ignored and the reading goes on.
struct ConfigurationRead {
    int valuesRead = 0;    // values taken from the file, a limited one included
    bool complete = false; // all values read, none of them limited
};
ConfigurationRead ReadConfiguration(std::istream& in, core::CQuivexDoc& document,
                                    core::SettingOperations& operations,
                                    const core::ProgramState& state);

} // namespace config
