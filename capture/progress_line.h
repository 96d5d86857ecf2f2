#pragma once
// The progress of a capture on a terminal: one line, rewritten in place.

#include <cstdint>
#include <cstdio>
#include <string>

namespace capture {

// "12 sweeps  3.4 s  3.5 sweeps/s  last log00000.011": the last file without its folder.
std::string ProgressText(int64_t sweeps, double elapsedSeconds, const std::string& lastFile);

class ProgressLine {
public:
    // Shows nothing unless `enabled` (the stream is a terminal and the capture is not quiet).
    ProgressLine(std::FILE* stream, bool enabled) : stream_(stream), enabled_(enabled) {}

    void Show(const std::string& text);
    // Blanks the line, so that what follows starts on a clean one.
    void Clear();

private:
    std::FILE* stream_;
    bool enabled_;
    std::size_t shown_ = 0; // characters on the line now
};

} // namespace capture
