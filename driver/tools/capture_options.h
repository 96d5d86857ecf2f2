#pragma once
// Command-line options of qvaport-capture.

#include <optional>
#include <string>
#include <vector>

namespace qvaport::tools {

struct CaptureOptions {
    int port = 1;
    int rate = 12;
    int count = 500;
    int range[2] = {0, 0};
    int coupling[2] = {0, 0};  // 0 AC, 1 DC
    int triggerMode = 0;       // 0 off, 1 rising, 2 falling
    int triggerLevel = 0;      // percent of full scale
    int triggerSource = 0;     // 0 CH 1, 1 CH 2, 2 EXT
    int delayTicks = 0;        // 0.25 ms each
    double timeoutSeconds = 0; // 0: the sweep's own duration plus five seconds
};

extern const char* const kCaptureUsage;

// Parses argv[1..]; returns nothing and sets `error` on an unknown option or a bad value.
std::optional<CaptureOptions> parseCaptureOptions(const std::vector<std::string>& args,
                                                  std::string* error);

} // namespace qvaport::tools
