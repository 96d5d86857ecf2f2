/*
 * Builds the progress text and rewrites it in place on one terminal line. Show and Clear start
 * with a carriage return and share shown_, the length of the text last written, so each can cover
 * exactly what is there.
 */
#include "capture/progress_line.h"

#include <string_view>

namespace capture {

std::string ProgressText(int64_t sweeps, double elapsedSeconds, const std::string& lastFile) {
    // Before any time has passed the rate is 0.0, which avoids a division by zero.
    const double rate = elapsedSeconds > 0 ? static_cast<double>(sweeps) / elapsedSeconds : 0.0;
    char text[96];
    std::snprintf(text, sizeof text, "%lld sweep%s  %.1f s  %.1f sweeps/s",
                  static_cast<long long>(sweeps), sweeps == 1 ? "" : "s", elapsedSeconds, rate);
    std::string line = text;
    if (!lastFile.empty()) {
        const std::size_t slash = lastFile.rfind('/');
        line += "  last ";
        line += slash == std::string::npos ? lastFile : lastFile.substr(slash + 1);
    }
    return line;
}

void ProgressLine::Show(const std::string& text) {
    if (!enabled_) {
        return;
    }
    // Blanks over what a longer previous line left.
    std::string line = "\r" + text;
    if (text.size() < shown_) {
        line.append(shown_ - text.size(), ' ');
    }
    // The padding is not counted: 40 characters after 46 write six blanks, yet leave 40 to cover
    // next time.
    shown_ = text.size();
    std::fwrite(line.data(), 1, line.size(), stream_);
    std::fflush(stream_);
}

void ProgressLine::Clear() {
    if (!enabled_ || shown_ == 0) {
        return;
    }
    std::string line = "\r" + std::string(shown_, ' ') + "\r";
    shown_ = 0;
    std::fwrite(line.data(), 1, line.size(), stream_);
    std::fflush(stream_);
}

} // namespace capture
