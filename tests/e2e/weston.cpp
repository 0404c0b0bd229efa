/*
 * Starts the compositor as a child process and blocks until its socket file appears, the process
 * ends or 30 seconds pass, turning a failed start into an assertion failure.
 */
#include "weston.h"

#include <unistd.h>

#include <chrono>

#include "harness/scene_checks.h"

using namespace std::chrono_literals;

::testing::AssertionResult StartWeston(ChildProcess& weston,
                                       const std::vector<std::string>& backend,
                                       const std::string& runtimeDir, const std::string& socket,
                                       std::vector<std::string> variables,
                                       const std::string& logPrefix) {
    // An idle time of 0 keeps weston from blanking its output during a long test, and no user's
    // weston.ini is read.
    std::vector<std::string> argv = {WESTON_PROGRAM, "--socket=" + socket, "--idle-time=0",
                                     "--no-config"};
    argv.insert(argv.end(), backend.begin(), backend.end());
    variables.push_back("XDG_RUNTIME_DIR=" + runtimeDir);
    if (!weston.Start(argv, EnvironmentWithoutDisplay(variables), logPrefix)) {
        return ::testing::AssertionFailure() << "could not start " << WESTON_PROGRAM;
    }
    const std::string path = runtimeDir + "/" + socket;
    // Watching for the process's end too lets a weston that fails at once be reported without the
    // full wait.
    PollUntil(
        30s, [&] { return access(path.c_str(), F_OK) == 0 || weston.WaitForEnd(0ms).has_value(); });
    // The poll's result is not used: a timeout leaves no socket, and a socket file alone does not
    // prove that weston still runs.
    if (access(path.c_str(), F_OK) != 0 || !weston.Running()) {
        return ::testing::AssertionFailure() << "weston did not start:\n" << weston.Errors();
    }
    return ::testing::AssertionSuccess();
}
