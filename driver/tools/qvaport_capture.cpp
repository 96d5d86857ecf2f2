// qvaport-capture: captures one sweep through the library's exports and prints it. A bring-up
// aid for a real digitiser, and the quickest look at the emulated one.

#include "capture_options.h"
#include "qvaport.h"

#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

using namespace qvaport::tools;

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--help" || std::string(argv[i]) == "-h") {
            std::fputs(kCaptureUsage, stdout);
            return 0;
        }
    }
    std::string error;
    const auto options =
        parseCaptureOptions(std::vector<std::string>(argv + 1, argv + argc), &error);
    if (!options) {
        std::fprintf(stderr, "qvaport-capture: %s\n%s", error.c_str(), kCaptureUsage);
        return 2;
    }
    const CaptureOptions& o = *options;

    const DeviceInfo* info = qvaconfig(o.port);
    startqva(o.port);
    set_count(static_cast<uint32_t>(o.count));
    set_sweep(o.rate);
    set_trig(o.triggerMode, o.triggerLevel, o.triggerSource);
    for (int ch = 0; ch < 2; ++ch) {
        set_vport(ch, o.range[ch]);
        set_acdc(ch, o.coupling[ch]);
    }
    set_chans(3);

    const double sweepSeconds =
        1e-9 * info->sample_period_ns[o.rate] * o.count + 0.00025 * o.delayTicks;
    const double timeout = o.timeoutSeconds > 0 ? o.timeoutSeconds : sweepSeconds + 5.0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout);

    // Read as the sweep arrives, as the instrument does, so a streamed capture never waits
    // on a full store.
    std::vector<int16_t> ch1(static_cast<size_t>(o.count)), ch2(static_cast<size_t>(o.count));
    uint32_t filled = 0;
    const uint32_t total = static_cast<uint32_t>(o.count);
    trigcapdly(o.delayTicks);
    while (filled < total) {
        const int32_t state = chk_trace();
        filled += read_samples(ch1.data() + filled, ch2.data() + filled, total - filled);
        if (state == 2 && filled > 0) {
            break; // a block rate: the whole block has been fetched
        }
        if (std::chrono::steady_clock::now() > deadline) {
            endqva();
            std::fprintf(stderr, "qvaport-capture: no complete sweep within %.1f s (%u of %u)\n",
                         timeout, filled, total);
            return 3;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    endqva();

    std::printf("index ch1 ch2\n");
    for (uint32_t i = 0; i < filled; ++i) {
        std::printf("%u %d %d\n", i, ch1[i], ch2[i]);
    }
    return 0;
}
