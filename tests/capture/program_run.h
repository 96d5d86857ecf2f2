#pragma once
// Runs the built quivex-capture as a child process, with its output in files, and reports how
// it ended.

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace capturetest {

struct ProgramResult {
    bool exited = false; // false: ended by a signal, or killed after the time limit
    int status = -1;     // the exit status when it exited, else the signal
    std::string out;     // its standard output
    std::string err;     // its standard error
    double seconds = 0;  // from start to end
};

struct ProgramRun {
    std::vector<std::string> args;
    std::map<std::string, std::string> env; // added to (or replacing in) this process's
    // Called with the child's pid while it runs, until it returns true; then only waited for.
    std::function<bool(int pid)> whileRunning;
    std::chrono::seconds limit{30}; // then the child is killed and the result says so
    // Standard input, output and error on a pseudo-terminal, whose output ends up in `out`.
    bool terminal = false;
};

// The emulated digitiser with channel 1 at 2.5 V DC and a 10 kHz sine of 4 V on channel 2.
inline const char* const kEmulatorSignals = "ch1=dc:2.5,ch2=sine:10000:4";

// Runs the program with `run.args` in the folder `scratch`, where its output goes to files.
ProgramResult RunProgram(const ProgramRun& run, const std::string& scratch);

inline ProgramRun WithArgs(std::vector<std::string> args) {
    ProgramRun run;
    run.args = std::move(args);
    return run;
}

} // namespace capturetest
