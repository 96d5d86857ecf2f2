/*
 * Puts a failure into one line: a lead chosen by its kind, then path and reason; any kind but
 * kRead and kContent gets the write wording.
 */
#include "config/configuration_failure.h"

namespace config {

std::string ConfigurationFailure::Line() const {
    const char* lead = kind == Kind::kRead      ? "cannot read the configuration file "
                       : kind == Kind::kContent ? "bad configuration file "
                                                : "cannot write the configuration file ";
    return lead + path + ": " + why;
}

} // namespace config
