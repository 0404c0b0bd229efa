/*
 * Runs a test's program by fork and execve and follows it until it ends. Start turns its strings
 * into C arrays, forks, and has the child point its streams at log files that Output and Errors
 * read back later. WaitForEnd polls for the end and keeps it in end_, which Running, and through
 * it the signalling methods, consult before using the pid.
 */
#include "harness/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "harness/failure_logs.h"

extern char** environ;

namespace {

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The '=' must follow the name directly: "DISPLAY" matches "DISPLAY=:0" but not "DISPLAY_X=1". The
// size check keeps the index inside the entry.
bool NamesVariable(const std::string& entry, const std::string& name) {
    return entry.size() > name.size() && entry.compare(0, name.size(), name) == 0 &&
           entry[name.size()] == '=';
}

// "NAME" of "NAME=value".
std::string NameOf(const std::string& entry) {
    return entry.substr(0, entry.find('='));
}

}  // namespace

std::string Describe(const ProcessEnd& end) {
    return end.exited ? "exit code " + std::to_string(end.code)
                      : "killed by signal " + std::to_string(end.code);
}

std::vector<std::string> EnvironmentWithoutDisplay(const std::vector<std::string>& set,
                                                   const std::vector<std::string>& unset) {
    std::vector<std::string> dropped = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
    dropped.insert(dropped.end(), unset.begin(), unset.end());
    for (const std::string& entry : set) {
        // The inherited value has to go first, or the child would get the same name twice.
        dropped.push_back(NameOf(entry));
    }
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        bool drop = false;
        for (const std::string& name : dropped) {
            drop = drop || NamesVariable(text, name);
        }
        if (!drop) {
            environment.push_back(text);
        }
    }
    // Appended after the filtering, so a variable of `set` reaches the child even if it is a
    // display variable or named in `unset`.
    environment.insert(environment.end(), set.begin(), set.end());
    return environment;
}

ChildProcess::~ChildProcess() {
    Kill();
}

bool ChildProcess::Start(const std::vector<std::string>& argv,
                         const std::vector<std::string>& environment, const std::string& logPrefix,
                         const StartOptions& options) {
    logPrefix_ = logPrefix;
    // The arrays hold pointers into the caller's strings and are built before the fork, since
    // allocating memory is not async-signal-safe. execve wants each one ended by a null pointer.
    std::vector<char*> args;
    for (const std::string& a : argv) {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    std::vector<char*> env;
    for (const std::string& e : environment) {
        env.push_back(const_cast<char*>(e.c_str()));
    }
    env.push_back(nullptr);
    const std::string outPath = logPrefix + ".out";
    const std::string errPath = logPrefix + ".err";
    NoteTestLog(outPath);
    NoteTestLog(errPath);
    const int passFd = options.passFd;
    const char* directory =
        options.workingDirectory.empty() ? nullptr : options.workingDirectory.c_str();

    pid_ = fork();
    if (pid_ < 0) {
        return false;
    }
    if (pid_ == 0) {
        // Only async-signal-safe calls from here to exec.
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int in = open("/dev/null", O_RDONLY);
        // The logs are opened before chdir, so a relative log prefix counts from the test's
        // directory, while a relative argv[0] counts from the new one.
        if (out < 0 || err < 0 || in < 0 || (directory != nullptr && chdir(directory) != 0)) {
            // Start has already returned true in the parent by then; a failed setup shows only as
            // exit code 126, a failed execve as 127. _exit leaves the parent's copied stdio
            // buffers unflushed.
            _exit(126);
        }
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        if (passFd >= 0) {
            dup2(passFd, 3);
        }
        const int keep = passFd >= 0 ? 4 : 3;
        // Also closes the first descriptors of the logs and /dev/null, whose duplicates on 0 to 2
        // stay open.
        for (int fd = keep; fd < 1024; ++fd) {
            close(fd);
        }
        execve(args[0], args.data(), env.data());
        _exit(127);
    }
    return true;
}

int SharedSegmentsMadeBy(pid_t pid) {
    // A heading line, then one line a segment: key shmid perms size cpid ...
    std::istringstream segments(ReadFile("/proc/sysvipc/shm"));
    std::string line;
    std::getline(segments, line);
    int count = 0;
    while (std::getline(segments, line)) {
        std::istringstream fields(line);
        long long key = 0;
        long long id = 0;
        long long perms = 0;
        long long size = 0;
        pid_t creator = 0;
        if (fields >> key >> id >> perms >> size >> creator && creator == pid) {
            ++count;
        }
    }
    return count;
}

std::optional<ProcessEnd> ChildProcess::WaitForEnd(std::chrono::milliseconds limit) {
    // A child can be reaped only once, so later calls return the stored end. Before a successful
    // Start there is none to return.
    if (end_ || pid_ <= 0) {
        return end_;
    }
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            end_ = WIFEXITED(status) ? ProcessEnd{true, WEXITSTATUS(status)}
                                     : ProcessEnd{false, WTERMSIG(status)};
            return end_;
        }
        // Checked after waitpid, so even a limit of zero looks once.
        if (std::chrono::steady_clock::now() >= deadline) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void ChildProcess::Terminate() {
    if (Running()) {
        kill(pid_, SIGTERM);
    }
}

void ChildProcess::Interrupt() {
    if (Running()) {
        kill(pid_, SIGINT);
    }
}

void ChildProcess::Kill() {
    if (Running()) {
        // Until waitpid reaps the child its pid is not reused, so the signal cannot reach another
        // process. The wait then reaps it.
        kill(pid_, SIGKILL);
        WaitForEnd(std::chrono::seconds(10));
    }
}

std::string ChildProcess::Output() const {
    return ReadFile(logPrefix_ + ".out");
}

std::string ChildProcess::Errors() const {
    return ReadFile(logPrefix_ + ".err");
}
