/*
 * Fills a DriverApi table with the addresses of the global driver functions, so that core code can
 * reach the device through the table it is handed.
 */
#include "core/real_driver.h"

namespace core {

DriverApi realDriver() {
    DriverApi api;
    api.qvaconfig = &::qvaconfig;
    api.startqva = &::startqva;
    api.endqva = &::endqva;
    api.set_vport = &::set_vport;
    api.set_acdc = &::set_acdc;
    api.set_chans = &::set_chans;
    api.set_count = &::set_count;
    api.set_sweep = &::set_sweep;
    api.set_trig = &::set_trig;
    api.trigcapdly = &::trigcapdly;
    api.chk_trace = &::chk_trace;
    api.read_samples = &::read_samples;
    return api;
}

} // namespace core
