#pragma once
// The driver library exports that the program calls, as a table of function pointers. The
// program binds the real library (realDriver(), target quivex_core_driver); tests bind a
// scripted stand-in, so the core never needs the library to build or to be tested.

#include "driver/qvaport.h"

namespace core {

struct DriverApi {
    decltype(&::qvaconfig) qvaconfig = nullptr;
    decltype(&::startqva) startqva = nullptr;
    decltype(&::endqva) endqva = nullptr;
    decltype(&::set_vport) set_vport = nullptr;
    decltype(&::set_acdc) set_acdc = nullptr;
    decltype(&::set_chans) set_chans = nullptr;
    decltype(&::set_count) set_count = nullptr;
    decltype(&::set_sweep) set_sweep = nullptr;
    decltype(&::set_trig) set_trig = nullptr;
    decltype(&::trigcapdly) trigcapdly = nullptr;
    decltype(&::chk_trace) chk_trace = nullptr;
    decltype(&::read_samples) read_samples = nullptr;
};

} // namespace core
