#pragma once
// One register access of a sequence the PC puts on the port: a write of `value`, or a read whose
// result is stored in `value`. reg: 0 data, 1 status, 2 control.

#include <cstdint>

namespace digitiser {

struct RegisterAccess {
    uint8_t reg = 0;
    uint8_t value = 0;
    bool write = false;
};

} // namespace digitiser
