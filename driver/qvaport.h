#pragma once
// Public interface of the qvaport driver library: the device description record and the
// seventeen exports. Shared by the library and every program that links with -lqvaport.

#include <stdint.h>

#if defined(QVAPORT_BUILDING_LIBRARY)
#define QVAPORT_API __attribute__((visibility("default")))
#else
#define QVAPORT_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* What the attached digitiser can do. Owned by the library; callers only read it. */
typedef struct DeviceInfo {
    int16_t dev_type;          /* 1; -1 when the selected port has no address */
    uint16_t chan_info;        /* low five bits: number of input channels */
    int16_t trig_mode_limit;   /* highest trigger mode index */
    int16_t range_count;       /* entries of full_scale_mv */
    uint16_t* full_scale_mv;   /* full-scale input of each range index, in mV */
    int16_t rate_count;        /* entries of sample_period_ns */
    int16_t stream_rate_count; /* rate indexes below this are streamed */
    int32_t* sample_period_ns; /* sample period of each rate index */
    int32_t max_samples;       /* largest samples per channel per sweep */
} DeviceInfo;

/* Port selection, start and stop. */
QVAPORT_API const DeviceInfo* qvaconfig(int32_t port_index);
QVAPORT_API void startqva(int32_t port_index);
QVAPORT_API void endqva(void);

/* Settings; each returns 0. */
QVAPORT_API int32_t set_vport(int32_t channel, int32_t range_index);
QVAPORT_API int32_t set_acdc(int32_t channel, int32_t coupling);
QVAPORT_API int32_t set_chans(int32_t channel_mask);
QVAPORT_API int32_t set_count(uint32_t samples);
QVAPORT_API int32_t set_sweep(int32_t rate_index);
QVAPORT_API int32_t set_trig(int32_t mode, int32_t level_percent, int32_t source);

/* Capture: -2 overrun, -1 settings changed, 0 armed, 1 complete, 2 block fetched or idle. */
QVAPORT_API int32_t trigcapdly(int32_t delay_ticks);
QVAPORT_API int32_t chk_trace(void);
QVAPORT_API uint32_t read_samples(int16_t* ch1, int16_t* ch2, uint32_t max_pairs);

/* The periodic timer's callback; its arguments are ignored. */
QVAPORT_API void Timerclk(uint32_t timer_id, uint32_t message, uintptr_t user, uintptr_t reserved1,
                          uintptr_t reserved2);

/* The free-running delay counter, advanced by 2 on every timer tick. */
QVAPORT_API uint32_t chkstatus(void);
QVAPORT_API void start_delay(void);
QVAPORT_API int32_t test_delay(uint32_t limit);
QVAPORT_API uint32_t read_delay(void);

#ifdef __cplusplus
}
#endif
