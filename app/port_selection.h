#pragma once
// The parallel port chosen on the command line.

#include <cstdint>
#include <string_view>

namespace app {

// Every "/" followed by "1", "2" or "3" selects port index 0, 1 or 2; the last one wins.
// Anything else is ignored, and without a match the index stays `fallback`.
int32_t SelectPortIndex(std::string_view commandLine, int32_t fallback = 1);

} // namespace app
