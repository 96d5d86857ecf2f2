/* Built as plain C against the public header and the shared library only. */
#include "qvaport.h"

#include <stdio.h>
#include <time.h>

/* Returns 1 so that main can report and exit with a failure status in one statement. */
static int fail(const char* what) {
    fprintf(stderr, "consumer: %s\n", what);
    return 1;
}

int main(void) {
    const DeviceInfo* info = qvaconfig(0);
    if (info->dev_type != 1 || (info->chan_info & 0x1F) != 2 || info->range_count != 8 ||
        info->full_scale_mv[7] != 150 || info->sample_period_ns[19] != 1000 ||
        info->max_samples != 16384)
        return fail("device description");
    startqva(0);
    set_chans(3);
    set_vport(0, 0);
    set_acdc(0, 1);
    set_count(100);
    set_sweep(19);
    set_trig(0, 0, 0);
    trigcapdly(0);
    int16_t a[100], b[100];
    uint32_t got = 0;
    /* Up to 2000 polls with a 1 ms sleep after each bound the wait at roughly two seconds or more;
       samples are read only once chk_trace gives 2. */
    for (int i = 0; i < 2000 && got == 0; ++i) {
        if (chk_trace() == 2)
            got = read_samples(a, b, 100);
        struct timespec ms = {0, 1000000};
        nanosleep(&ms, NULL);
    }
    if (got != 100)
        return fail("no block arrived");
    start_delay();
    /* Main has not called Timerclk by this point, so the counter must advance on its own during
       these 20 ms. */
    struct timespec wait = {0, 20000000};
    nanosleep(&wait, NULL);
    if (read_delay() == 0 || chkstatus() == 0 || test_delay(0) != 0)
        return fail("the delay counter does not advance");
    Timerclk(0, 0, 0, 0, 0);
    endqva();
    return 0;
}
