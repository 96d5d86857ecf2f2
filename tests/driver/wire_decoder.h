#pragma once
// Decodes command frames from the control-register writes of a recorded request log, the way
// the digitiser reads them off the wire.

#include "recording_port.h"

#include <string>
#include <vector>

namespace qvaport::test {

struct WireFrame {
    std::vector<uint8_t> bytes;
    uint8_t endControl = 0;    // the control value that closed the frame
    std::vector<int> lineBits; // control bit 0 at each rising clock, in order
};

std::vector<WireFrame> decodeFrames(const std::vector<Request>& log);
std::string hex(const std::vector<uint8_t>& bytes);

} // namespace qvaport::test
