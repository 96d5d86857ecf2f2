/*
 * Starts the capture program in a child process, polls it until it ends or its time is up, and
 * collects what it wrote. The argument and environment arrays are built before the fork, so the
 * child only changes folder, redirects its streams and calls execve. Without a terminal, output
 * goes to two files in the scratch folder, read once the child has ended. With one, the parent
 * reads both streams mixed together from the pseudo-terminal, and they land in `out`.
 */
#include "program_run.h"

#include "support/temp_dir.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace capturetest {

namespace {

// The map holds one value per name, so the later assignment wins: inherited values first, then the
// emulator setting, then run.env. A test that puts QVAPORT_DEVICE in run.env therefore still gets
// it, since the erase comes before that loop.
std::vector<std::string> ChildEnvironment(const ProgramRun& run) {
    std::map<std::string, std::string> values;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        // Splits at the first '=', so "A=b=c" becomes the name A with the value "b=c".
        const std::size_t equals = entry.find('=');
        if (equals != std::string::npos) {
            values[entry.substr(0, equals)] = entry.substr(equals + 1);
        }
    }
    // The emulator unless a test names another device.
    values.erase("QVAPORT_DEVICE");
    values["QVAPORT_EMULATOR"] = kEmulatorSignals;
    for (const auto& [name, value] : run.env) {
        values[name] = value;
    }
    std::vector<std::string> list;
    for (const auto& [name, value] : values) {
        list.push_back(name + "=" + value);
    }
    return list;
}

} // namespace

ProgramResult RunProgram(const ProgramRun& run, const std::string& scratch) {
    const std::string outPath = scratch + "/stdout.txt";
    const std::string errPath = scratch + "/stderr.txt";
    std::vector<std::string> args{QUIVEX_CAPTURE_PROGRAM};
    args.insert(args.end(), run.args.begin(), run.args.end());
    const std::vector<std::string> env = ChildEnvironment(run);
    // These pointers refer into the strings of `args` and `env`, so neither vector may change
    // between here and execve. Both arrays need a closing null pointer.
    std::vector<char*> argv, envp;
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    for (const std::string& e : env) {
        envp.push_back(const_cast<char*>(e.c_str()));
    }
    envp.push_back(nullptr);

    const auto start = std::chrono::steady_clock::now();
    int terminal = -1;
    const pid_t pid = run.terminal ? ::forkpty(&terminal, nullptr, nullptr, nullptr) : ::fork();
    // The child works in `scratch`, so the current folder it writes to by default is that one.
    if (pid == 0 && ::chdir(scratch.c_str()) != 0) {
        ::_exit(127);
    }
    if (pid == 0 && run.terminal) {
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    // Truncating keeps the output of an earlier run in the same scratch folder out of this result.
    if (pid == 0) {
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int in = ::open("/dev/null", O_RDONLY);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ProgramResult result;
    if (pid < 0) {
        return result;
    }
    bool watching = static_cast<bool>(run.whileRunning);
    int wstatus = 0;
    std::string screen;
    // A read with nothing waiting must fail at once instead of blocking, or the loop below would
    // never reach waitpid and the time limit.
    if (terminal >= 0) {
        ::fcntl(terminal, F_SETFL, O_NONBLOCK);
    }
    for (;;) {
        // The terminal's output is read as it comes, so the child never waits on a full one.
        char buffer[4096];
        for (ssize_t n = 0; terminal >= 0 && (n = ::read(terminal, buffer, sizeof buffer)) > 0;) {
            screen.append(buffer, static_cast<std::size_t>(n));
        }
        // WNOHANG gives 0 while the child still runs, so the loop carries on.
        const pid_t done = ::waitpid(pid, &wstatus, WNOHANG);
        if (done == pid) {
            break;
        }
        // This path leaves `exited` false, `status` at -1 and `out` empty; the blocking waitpid
        // reaps the killed child.
        if (std::chrono::steady_clock::now() - start > run.limit) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &wstatus, 0);
            result.err = "killed after the time limit";
            return result;
        }
        if (watching && run.whileRunning(pid)) {
            watching = false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    result.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    result.exited = WIFEXITED(wstatus);
    // An exit with code 3 gives true and 3; a death by SIGTERM gives false and 15.
    result.status = result.exited ? WEXITSTATUS(wstatus) : WTERMSIG(wstatus);
    if (terminal >= 0) {
        char buffer[4096];
        // The child may have written between the last read and its end, so the rest is drained
        // here.
        for (ssize_t n = 0; (n = ::read(terminal, buffer, sizeof buffer)) > 0;) {
            screen.append(buffer, static_cast<std::size_t>(n));
        }
        ::close(terminal);
        result.out = screen;
        return result;
    }
    result.out = testsupport::ReadFile(outPath);
    result.err = testsupport::ReadFile(errPath);
    return result;
}

} // namespace capturetest
