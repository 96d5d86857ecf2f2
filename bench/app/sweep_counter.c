/* Preloaded into quivex by ui_cpu.sh: counts the arm calls (one per sweep) and keeps the count
 * in the file named by QUIVEX_SWEEP_COUNT_FILE, so the script can read it at any moment. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

int32_t trigcapdly(int32_t delay_ticks) {
    static int32_t (*real)(int32_t) = NULL;
    static unsigned long count = 0;
    static int fd = -2;
    if (real == NULL) {
        real = (int32_t(*)(int32_t))dlsym(RTLD_NEXT, "trigcapdly");
    }
    if (fd == -2) {
        const char* path = getenv("QUIVEX_SWEEP_COUNT_FILE");
        fd = path != NULL ? open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644) : -1;
    }
    ++count;
    if (fd >= 0) {
        char text[32];
        const int n = snprintf(text, sizeof text, "%lu\n", count);
        if (n > 0 && pwrite(fd, text, (size_t)n, 0) < 0) {
            fd = -1;
        }
    }
    return real != NULL ? real(delay_ticks) : 0;
}
