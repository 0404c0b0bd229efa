// Counts the frames a program shows and the CPU time it and the X server spend
// on them, from outside the program: the measuring half of tools/frame_cost.sh.
//
//   quorandel_frame_counter [--warmup S] [--seconds S] [--frame-seconds S]
//                           [--watch PID]... [--no-window | --root | --title T]
//                           -- PROGRAM [ARGS...]
//
// It starts PROGRAM, waits for its window (the one titled Quorandel, or T,
// found as the end-to-end tests find it), lets it warm up for --warmup seconds, then
// reads the CPU time of PROGRAM and everything PROGRAM started, and of every
// --watch process (the X server), for --seconds. Only then does it count the
// frames, for --frame-seconds more: watching damage costs the X server a
// region, an event and a request per frame, which a user's screen without a
// compositor does not pay and which would be charged to the program watched
// but not to a hack drawing on the root window measured beside it.
//
// Frames are counted from the window's damage through the X DAMAGE
// extension. The server reports damage once when the window's damaged region
// goes from empty to not empty; the counter empties the region at once, so
// every present raises one event or a few in quick succession. Events less
// than 5 ms apart are one burst, and a burst is one shown frame: the programs
// measured pause about 10 ms after every frame, so two frames never fall
// within a few milliseconds of each other.
//
// A process's CPU time is the time its threads ran, each thread's read in
// nanoseconds from /proc/PID/task/TID/schedstat and summed: /proc/PID/stat's
// clock ticks (10 ms) would be too coarse for a few seconds of a light
// program. A thread that starts between the two readings counts from its
// start; one that ends between them is left out (none does once warmed up). The counter makes
// itself a child subreaper, so processes that PROGRAM's processes leave behind (Wine's server and
// services detach themselves) stay its descendants and are counted and ended with it.
//
// With --root the frames are those drawn on the root window (an XScreenSaver
// hack run with -root); with --no-window the counter waits for no window and
// counts no frames (a program whose window is not on this X server).
//
// Output, one fact per line:
//   frames N               (shown within frame_seconds)
//   frame_seconds S
//   seconds S              (the CPU times' wall time)
//   cpu PID COMM SECONDS   (one line per process, watched ones first)
//   threads PID COMM N     (how many threads of it were counted)
//   rss PID COMM KILOBYTES (resident memory at the end, one line per counted
//                           process that is not watched)
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <dirent.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "harness/x_client.h"

namespace {

using Clock = std::chrono::steady_clock;

// The title of the program's window, unless --title names another.
const char kWindowTitle[] = "Quorandel";
// Damage events closer than this are the presents of one frame.
constexpr double kBurstGapSeconds = 0.005;

struct Options {
    double warmupSeconds = 2.0;
    double measureSeconds = 5.0;
    double frameSeconds = 5.0;
    std::vector<pid_t> watched;
    std::string title = kWindowTitle;
    enum class Frames { OfTheWindow, OfTheRoot, Uncounted } frames = Frames::OfTheWindow;
    std::vector<char*> command;
};

[[noreturn]] void Fail(const std::string& message) {
    std::fprintf(stderr, "frame_counter: %s\n", message.c_str());
    std::exit(2);
}

Options ParseOptions(int argc, char** argv) {
    Options options;
    int i = 1;
    for (; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--") {
            ++i;
            break;
        } else if (arg == "--warmup" && hasValue) {
            options.warmupSeconds = std::atof(argv[++i]);
        } else if (arg == "--seconds" && hasValue) {
            options.measureSeconds = std::atof(argv[++i]);
        } else if (arg == "--frame-seconds" && hasValue) {
            options.frameSeconds = std::atof(argv[++i]);
        } else if (arg == "--watch" && hasValue) {
            options.watched.push_back(static_cast<pid_t>(std::atol(argv[++i])));
        } else if (arg == "--no-window") {
            options.frames = Options::Frames::Uncounted;
        } else if (arg == "--title" && hasValue) {
            options.title = argv[++i];
        } else if (arg == "--root") {
            options.frames = Options::Frames::OfTheRoot;
        } else {
            Fail("unknown or incomplete option " + arg);
        }
    }
    for (; i < argc; ++i) {
        options.command.push_back(argv[i]);
    }
    if (options.command.empty()) {
        Fail("no program to run; put it after --");
    }
    options.command.push_back(nullptr);
    return options;
}

double SecondsSince(Clock::time_point start, Clock::time_point now) {
    return std::chrono::duration<double>(now - start).count();
}

// --- Processes -------------------------------------------------------------

struct ProcessTimes {
    pid_t parent = 0;
    std::string comm;
    std::map<pid_t, double> threadSeconds;  // each thread's time on a CPU, by its id
};

// The resident memory of a process in kilobytes (VmRSS), or -1 once it is gone.
long ResidentKilobytes(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(file, line);) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::atol(line.c_str() + 6);
        }
    }
    return -1;
}

// The time each living thread of the process has run, in seconds, from the
// first field of its schedstat (nanoseconds on a CPU); empty for a process
// that is gone.
std::map<pid_t, double> ThreadSeconds(pid_t pid) {
    std::map<pid_t, double> threads;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* directory = opendir(tasks.c_str());
    if (directory == nullptr) {
        return threads;
    }
    while (dirent* entry = readdir(directory)) {
        char* end = nullptr;
        const long tid = std::strtol(entry->d_name, &end, 10);
        if (*end != 0 || tid <= 0) {
            continue;
        }
        std::ifstream file(tasks + "/" + entry->d_name + "/schedstat");
        unsigned long long nanoseconds = 0;
        if (file >> nanoseconds) {
            threads[static_cast<pid_t>(tid)] = static_cast<double>(nanoseconds) * 1e-9;
        }
    }
    closedir(directory);
    return threads;
}

// The CPU seconds the process's threads ran from `before` to `after`.
double SecondsBetween(const ProcessTimes& before, const ProcessTimes& after) {
    double seconds = 0.0;
    for (const auto& [tid, ran] : after.threadSeconds) {
        const auto earlier = before.threadSeconds.find(tid);
        seconds += ran - (earlier == before.threadSeconds.end() ? 0.0 : earlier->second);
    }
    return seconds;
}

// The fields of /proc/PID/stat, or false for a process that is gone.
bool ReadProcess(pid_t pid, ProcessTimes& out) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(file, line)) {
        return false;
    }
    // The command name is in parentheses and may itself hold spaces or ')'.
    const std::size_t open = line.find('(');
    const std::size_t close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos) {
        return false;
    }
    out.comm = line.substr(open + 1, close - open - 1);
    std::istringstream fields(line.substr(close + 2));
    std::vector<std::string> rest;
    for (std::string field; fields >> field;) {
        rest.push_back(field);
    }
    // rest[0] is field 3 (state); ppid is field 4.
    if (rest.size() < 2) {
        return false;
    }
    out.parent = static_cast<pid_t>(std::stol(rest[1]));
    out.threadSeconds = ThreadSeconds(pid);
    return !out.threadSeconds.empty();
}

std::map<pid_t, ProcessTimes> AllProcesses() {
    std::map<pid_t, ProcessTimes> processes;
    DIR* proc = opendir("/proc");
    if (proc == nullptr) {
        Fail("cannot read /proc");
    }
    while (dirent* entry = readdir(proc)) {
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        ProcessTimes times;
        if (*end == 0 && pid > 0 && ReadProcess(static_cast<pid_t>(pid), times)) {
            processes[static_cast<pid_t>(pid)] = times;
        }
    }
    closedir(proc);
    return processes;
}

// The processes below this one: the program and all it started.
std::map<pid_t, ProcessTimes> Descendants() {
    const std::map<pid_t, ProcessTimes> all = AllProcesses();
    std::map<pid_t, ProcessTimes> found;
    const pid_t self = getpid();
    for (const auto& [pid, times] : all) {
        for (pid_t up = times.parent; up > 1;) {
            if (up == self) {
                found[pid] = times;
                break;
            }
            const auto parent = all.find(up);
            up = parent == all.end() ? 0 : parent->second.parent;
        }
    }
    return found;
}

std::map<pid_t, ProcessTimes> CountedProcesses(const std::vector<pid_t>& watched) {
    std::map<pid_t, ProcessTimes> counted = Descendants();
    for (const pid_t pid : watched) {
        ProcessTimes times;
        if (!ReadProcess(pid, times)) {
            Fail("watched process " + std::to_string(pid) + " is not running");
        }
        counted[pid] = times;
    }
    return counted;
}

// Ends everything the counter started, by process id: the program first, then
// whatever is left below the counter a few seconds later.
void EndDescendants(pid_t child) {
    kill(child, SIGTERM);
    const Clock::time_point start = Clock::now();
    while (SecondsSince(start, Clock::now()) < 10.0) {
        while (waitpid(-1, nullptr, WNOHANG) > 0) {
        }
        if (Descendants().empty()) {
            return;
        }
        usleep(50 * 1000);
    }
    for (const auto& [pid, times] : Descendants()) {
        kill(pid, SIGKILL);
    }
    while (waitpid(-1, nullptr, 0) > 0) {
    }
}

// --- The window and its damage --------------------------------------------

// Windows come and go while the program starts; a request about one that
// just went is not an error here.
int IgnoreErrors(Display*, XErrorEvent*) {
    return 0;
}

bool ChildRunning(pid_t child) {
    int status = 0;
    return waitpid(child, &status, WNOHANG) == 0;
}

Window WaitForWindow(Display* display, pid_t child, const std::string& title) {
    const Clock::time_point start = Clock::now();
    while (SecondsSince(start, Clock::now()) < 120.0) {
        if (const std::optional<Window> window = FindViewableWindow(display, title)) {
            return *window;
        }
        if (!ChildRunning(child)) {
            Fail("the program exited before showing a window titled " + title);
        }
        usleep(20 * 1000);
    }
    EndDescendants(child);
    Fail("no window titled " + title + " within two minutes");
}

// Counts bursts of damage on one window.
struct FrameCount {
    Display* display;
    Damage damage;
    int damageEvent;
    Clock::time_point lastEvent{};
    bool seenEvent = false;
    long frames = 0;

    // Handles what the server sent by `until`, or until the child exits.
    // Returns false once the window is gone.
    bool RunUntil(Clock::time_point until, pid_t child) {
        const int fd = ConnectionNumber(display);
        for (;;) {
            while (XPending(display) > 0) {
                XEvent event;
                XNextEvent(display, &event);
                if (event.type == damageEvent + XDamageNotify) {
                    OnDamage(Clock::now());
                } else if (event.type == DestroyNotify || event.type == UnmapNotify) {
                    return false;
                }
            }
            const Clock::time_point now = Clock::now();
            if (now >= until || !ChildRunning(child)) {
                return true;
            }
            const auto wait =
                std::chrono::duration_cast<std::chrono::milliseconds>(until - now).count();
            pollfd ready = {fd, POLLIN, 0};
            poll(&ready, 1, static_cast<int>(std::min<long long>(wait + 1, 100)));
        }
    }

    void OnDamage(Clock::time_point now) {
        // Empty the region, so that the next present raises a new event.
        XDamageSubtract(display, damage, None, None);
        XFlush(display);
        const bool newBurst = !seenEvent || SecondsSince(lastEvent, now) > kBurstGapSeconds;
        seenEvent = true;
        lastEvent = now;
        if (newBurst) {
            ++frames;
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    const Options options = ParseOptions(argc, argv);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        Fail("cannot open the display named by DISPLAY");
    }
    XSetErrorHandler(IgnoreErrors);
    int damageEvent = 0;
    int damageError = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
        Fail("the X server has no DAMAGE extension");
    }
    if (prctl(PR_SET_CHILD_SUBREAPER, 1) != 0) {
        Fail("cannot become a child subreaper");
    }

    const pid_t child = fork();
    if (child == 0) {
        // What the program prints goes to stderr: stdout carries the figures.
        dup2(STDERR_FILENO, STDOUT_FILENO);
        execvp(options.command[0], options.command.data());
        std::fprintf(stderr, "frame_counter: cannot run %s: %s\n", options.command[0],
                     std::strerror(errno));
        _exit(127);
    }

    // The window is found first, so that the warm-up starts with it shown.
    Window watched = None;
    if (options.frames == Options::Frames::OfTheWindow) {
        watched = WaitForWindow(display, child, options.title);
        XSelectInput(display, watched, StructureNotifyMask);
    } else if (options.frames == Options::Frames::OfTheRoot) {
        watched = DefaultRootWindow(display);
    }
    XFlush(display);
    // Until frames are counted the same loop just waits out the time.
    FrameCount count{display, None, damageEvent};
    auto runFor = [&](double seconds) {
        return count.RunUntil(Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                 std::chrono::duration<double>(seconds)),
                              child);
    };

    bool windowStayed = runFor(options.warmupSeconds);
    if (!ChildRunning(child)) {
        Fail("the program exited during the warm-up");
    }
    const std::map<pid_t, ProcessTimes> before = CountedProcesses(options.watched);
    const Clock::time_point start = Clock::now();
    windowStayed = windowStayed && runFor(options.measureSeconds);
    const std::map<pid_t, ProcessTimes> after = CountedProcesses(options.watched);
    const double seconds = SecondsSince(start, Clock::now());

    double frameSeconds = 0.0;
    if (watched != None && windowStayed) {
        count.damage = XDamageCreate(display, watched, XDamageReportNonEmpty);
        XFlush(display);
        const Clock::time_point framesStart = Clock::now();
        windowStayed = runFor(options.frameSeconds);
        frameSeconds = SecondsSince(framesStart, Clock::now());
        XDamageDestroy(display, count.damage);
        XFlush(display);
    }
    if (!windowStayed || !ChildRunning(child)) {
        EndDescendants(child);
        Fail("the program's window went away while it was measured");
    }

    std::printf("frames %ld\nframe_seconds %.3f\nseconds %.3f\n", count.frames, frameSeconds,
                seconds);
    // Processes there at both readings; one that came or went in between
    // cannot be measured whole and is left out (none does once warmed up).
    auto print = [&](pid_t pid) {
        const auto first = before.find(pid);
        const auto last = after.find(pid);
        if (first != before.end() && last != after.end()) {
            std::printf("cpu %d %s %.6f\nthreads %d %s %zu\n", static_cast<int>(pid),
                        last->second.comm.c_str(), SecondsBetween(first->second, last->second),
                        static_cast<int>(pid), last->second.comm.c_str(),
                        last->second.threadSeconds.size());
        }
    };
    for (const pid_t pid : options.watched) {
        print(pid);
    }
    auto isWatched = [&](pid_t pid) {
        return std::find(options.watched.begin(), options.watched.end(), pid) !=
               options.watched.end();
    };
    for (const auto& [pid, times] : after) {
        if (!isWatched(pid)) {
            print(pid);
        }
    }
    for (const auto& [pid, times] : after) {
        if (!isWatched(pid)) {
            std::printf("rss %d %s %ld\n", static_cast<int>(pid), times.comm.c_str(),
                        ResidentKilobytes(pid));
        }
    }
    std::fflush(stdout);
    EndDescendants(child);
    return 0;
}
