/* Preloaded into the program by app_close_signals_test: notes in the file named by
 * QUIVEX_LIBRARY_CALLS_FILE the first arm (the event loop is running) and every endqva, then
 * calls the library's own function. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static void note(const char* line) {
    const char* path = getenv("QUIVEX_LIBRARY_CALLS_FILE");
    if (path == NULL) {
        return;
    }
    const int fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd >= 0) {
        if (write(fd, line, strlen(line)) < 0) {
            /* the test sees the line missing */
        }
        close(fd);
    }
}

int32_t trigcapdly(int32_t delay_ticks) {
    static int armed = 0;
    int32_t (*real)(int32_t) = (int32_t(*)(int32_t))dlsym(RTLD_NEXT, "trigcapdly");
    if (!armed) {
        armed = 1;
        note("armed\n");
    }
    return real != NULL ? real(delay_ticks) : 0;
}

void endqva(void) {
    void (*real)(void) = (void (*)(void))dlsym(RTLD_NEXT, "endqva");
    if (real != NULL) {
        real();
    }
    note("endqva\n");
}
