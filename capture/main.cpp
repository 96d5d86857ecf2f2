// quivex-capture: the acquisition cycle without a window, writing every completed sweep to a
// file of its own.

#include "capture/capture_options.h"
#include "capture/capture_run.h"
#include "capture/exit_status.h"
#include "core/real_driver.h"
#include "framework/diagnostics.h"

#include <cstdio>
#include <string>
#include <variant>
#include <vector>

int main(int argc, char** argv) {
    const auto parsed = capture::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (const auto* error = std::get_if<capture::OptionError>(&parsed)) {
        framework::WriteDiagnostic(error->message + " (see --help)");
        return capture::kExitUsage;
    }
    const capture::Options& options = std::get<capture::Options>(parsed);
    if (options.help) {
        std::fputs(capture::kUsage, stdout);
        return capture::kExitDone;
    }
    return capture::RunCapture(options, core::realDriver());
}
