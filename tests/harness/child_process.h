// A program started by a test, with an environment of the test's choosing and
// its output in a log file, and waited for with a bound.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

// How a process ended.
struct ProcessEnd {
    bool exited;  // by returning from main or calling exit; otherwise by a signal
    int code;     // the exit code, or the signal's number
};

std::string Describe(const ProcessEnd& end);

// This process's environment without the variables that would point a
// program at a display (DISPLAY, WAYLAND_DISPLAY, SDL_VIDEODRIVER) and
// without those named in `unset`, with the variables of `set` ("NAME=value")
// set to the values given.
std::vector<std::string> EnvironmentWithoutDisplay(const std::vector<std::string>& set,
                                                   const std::vector<std::string>& unset = {});

// What a child gets besides its arguments and environment.
struct StartOptions {
    int passFd = -1;                    // given to the child as descriptor 3
    std::string workingDirectory = {};  // empty: the test's own
};

// How many System V shared memory segments the process `pid` made are still
// on the system: attached by someone, or never marked for removal.
int SharedSegmentsMadeBy(pid_t pid);

class ChildProcess {
public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    // A process still running when the test ends is killed.
    ~ChildProcess();

    // Starts argv[0] (a path) with `environment`; stdout and stderr go to
    // separate files at `logPrefix`.out and `logPrefix`.err, which a failure
    // of the test shows the ends of. Extra descriptors
    // of the test's are not inherited, except the options' passFd.
    bool Start(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
               const std::string& logPrefix, const StartOptions& options = {});

    // The end of the process, if it comes within `limit`.
    std::optional<ProcessEnd> WaitForEnd(std::chrono::milliseconds limit);

    bool Running() const { return pid_ > 0 && !end_; }
    pid_t Pid() const { return pid_; }
    void Kill();
    // Sends SIGTERM, as a screen saver daemon ends its hack, and does not wait.
    void Terminate();
    // Sends SIGINT, as Ctrl+C in the terminal that started it does.
    void Interrupt();

    std::string Output() const;  // what it wrote on stdout
    std::string Errors() const;  // what it wrote on stderr

private:
    pid_t pid_ = -1;
    std::optional<ProcessEnd> end_;
    std::string logPrefix_;
};
