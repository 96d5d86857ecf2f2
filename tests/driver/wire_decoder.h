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

// A request of code kNote in a log stands for notes[reg]: what a test wrote between requests.
constexpr uint32_t kNote = 0;

// The log as a list of readable steps. A whole frame becomes one step when it keeps every rule
// of the frame transfer (prologue, eight preamble pulses a attempt, start, acknowledge polls,
// per bit the line, one status read, the rising clock and its polls, the end write and its
// polls, each poll loop stopping exactly when its answer is seen or after four reads):
//   F(21 02 E9 03)>4   acknowledged at the first attempt, ended with control := 4
//   F[3](25 00)>5      acknowledged at the third attempt
//   F!                 five attempts without acknowledge, then control := 4
// Anything else is one step per request: C=v (control register), CP=v (control_port), D=v
// (data), W@a=v (any other write), S:v (status read), delay (50 reads of port_base), R@a:v
// (any other read), B:v (dev_status), N1:n / N0:n (samples_waiting), R60:59 (read_block of 60
// pairs that delivered 59).
std::vector<std::string> transcript(const std::vector<Request>& log,
                                    const std::vector<std::string>& notes = {},
                                    uint32_t portBase = 0x278);

} // namespace qvaport::test
