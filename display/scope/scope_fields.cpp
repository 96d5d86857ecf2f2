#include "display/scope/scope_fields.h"

#include <algorithm>

namespace display {

ScopeFields::ScopeFields() {
    // A ramp, so that a window painted before the first sweep shows two distinct lines.
    for (int ch = 0; ch < 2; ++ch) {
        for (int j = 0; j < kTraceRowsLength; ++j) {
            traceRows[static_cast<std::size_t>(ch)][static_cast<std::size_t>(j)] =
                static_cast<int16_t>(std::min((j + 7 * ch) % 256, 240));
        }
    }
}

} // namespace display
