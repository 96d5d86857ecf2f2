/*
 * Keeps the status mode and its text, and passes the text to the pane if there is one.
 */
#include "core/program_state.h"

#include "core/quivex_doc.h"
#include "framework/status_pane.h"

#include <array>
#include <cstdio>
#include <string_view>

namespace core {

namespace {
// Indexed by status mode and padded to equal width; entry 0 is empty because that text is built
// from the countdown.
constexpr std::array<std::string_view, 8> kStatusTexts{
    "", "Pause    ", "TrgSWP   ", "Sweep    ", "Calc     ", "Hold     ", "Log      ", "PauseSWP "};
} // namespace

std::string SingleSweepStatusText(uint32_t holdTime, uint32_t holdCount) {
    if (holdTime == 0) {
        return "SS ";
    }
    char text[24];
    // A count of 12 gives "SS    12"; even a ten-digit count fits the buffer.
    std::snprintf(text, sizeof text, "SS %5u", static_cast<unsigned>(holdCount));
    return text;
}

void ProgramState::SetStatusMode(uint16_t mode) {
    if (mode == statusMode && mode != kStatusSingleSweep) {
        return;
    }
    statusMode = mode;
    // A mode beyond the table is remembered, but the text and pane keep their previous contents.
    if (mode >= kStatusTexts.size()) {
        return;
    }
    if (mode == kStatusSingleSweep) {
        const uint32_t holdTime = liveDocument != nullptr ? liveDocument->sweep.holdTime : 0;
        statusText = SingleSweepStatusText(holdTime, holdCount);
    } else {
        statusText = kStatusTexts[mode];
    }
    if (statusPane != nullptr) {
        statusPane->ShowText(statusText);
    }
}

} // namespace core
