#pragma once
// Binds the real driver library. Lives in target quivex_core_driver, which links qvaport.

#include "core/driver_api.h"

namespace core {

DriverApi realDriver();

} // namespace core
