#pragma once
// The driver library's exports called in an order and with arguments the input chooses, on a
// port-access device that a fuzz target builds (a fake port or the emulated digitiser, over a
// register bus the input disturbs). Every export must return within the number of
// port-access requests its work can take, and give results inside its contract:
//
//   one frame of L bytes   F(L) = 2 + 5 attempts x (8 pulses x 2 + 2 + 4 polls)
//                                 + L x 8 bits x (3 + 4 polls) + 1 + 4 polls
//   set_vport, set_acdc, set_trig   F(3)        set_count, trigcapdly   F(4)
//   set_sweep              a stream stop and four frames
//   chk_trace              four busy reads, the fetch frame, 200 delay reads, one count and
//                          the upload of at most 65535 pairs, 500 a request (or, streamed, a
//                          stream stop and the arm frame again)
//   Timerclk               two busy reads, one count, one block of at most 60 pairs, one write
//   the rest               no request at all
//
// Results: the setters 0; chk_trace -2 .. 2; read_samples at most the pairs asked for and the
// 16384 the stores hold, every sample -128 .. 127 and nothing written past the count; the delay
// counter 2 a tick; qvaconfig the type-1 record (type -1 for a port without an address).
// QUIVEX_FUZZ_TRACE=1 in the environment lists every export called, with its requests.

#include "port_device.h"

#include <cstdint>
#include <functional>
#include <fuzzer/FuzzedDataProvider.h>
#include <memory>

namespace fuzz {

// Makes the port-access device startqva opens; called again after each endqva.
using DeviceMaker = std::function<std::unique_ptr<qvaport::port::PortDevice>()>;

struct DriverHooks {
    DeviceMaker makeDevice;
    // Called for every timer tick before Timerclk, and for a pause of `ns` between two calls.
    std::function<void(int64_t ns)> pass = [](int64_t) {};
};

// Starts the library from its load-time state on the device, runs the operations the input
// gives (at most `maxOperations`), checks each, and stops the library.
void RunDriver(FuzzedDataProvider& in, const DriverHooks& hooks, int maxOperations);

} // namespace fuzz
