/*
 * Scans the command line once from left to right, so "/1 /3" sets 0, then 2.
 */
#include "app/port_selection.h"

namespace app {

int32_t SelectPortIndex(std::string_view commandLine, int32_t fallback) {
    int32_t index = fallback;
    // Written as i + 1 because size() - 1 would wrap on an empty line.
    for (std::size_t i = 0; i + 1 < commandLine.size(); ++i) {
        const char next = commandLine[i + 1];
        if (commandLine[i] == '/' && next >= '1' && next <= '3') {
            index = next - '1';
        }
    }
    return index;
}

} // namespace app
