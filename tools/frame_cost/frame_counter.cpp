// Counts the frames a program shows and the CPU time it and the X server spend
// on them, from outside the program: the measuring half of tools/frame_cost.sh.
//
//   quorandel_frame_counter [--window NAME] [--warmup S] [--seconds S] [--gap-ms G]
//                           [--watch PID]... [--until-exit] -- PROGRAM [ARGS...]
//
// It starts PROGRAM, waits for its window (found by title), and watches that
// window's damage through the X DAMAGE extension. The server reports damage
// once when the window's damaged region goes from empty to not empty; the
// counter empties the region at once, so every present raises one event or a
// few in quick succession. Events less than --gap-ms apart are one burst, and
// a burst is one shown frame: the program pauses at least 10 ms after every
// frame, so two frames never fall within a few milliseconds of each other.
//
// After --warmup seconds it reads the CPU time of PROGRAM and everything
// PROGRAM started, and of every --watch process (the X server), counts frames
// for --seconds, and reads the CPU times again. A process's CPU time is its
// user + system time, all its threads, living and ended: /proc/PID/stat gives
// it in clock ticks (10 ms), too coarse for a few seconds of a light program,
// so it is read in nanoseconds from the process's CPU clock, which counts the
// same time. Both are printed, so the two can be compared. The counter makes itself a child subreaper, so processes
// that PROGRAM's processes leave behind (Wine's server and services detach
// themselves) stay its descendants and are counted and ended with it.
//
// With --until-exit it counts every frame from the window's first appearance
// until PROGRAM exits: for checking the counter against a program that shows
// a known number of frames.
//
// Output, one fact per line:
//   frames N
//   seconds S
//   cpu PID COMM SECONDS STAT_SECONDS
//     (one line per process, watched ones first: CPU seconds from the
//     process's CPU clock, and the same from /proc/PID/stat's ticks)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
    std::string windowName = "Quorandel";
    double warmupSeconds = 2.0;
    double measureSeconds = 5.0;
    double gapMilliseconds = 5.0;
    bool untilExit = false;
    std::vector<pid_t> watched;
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
        } else if (arg == "--window" && hasValue) {
            options.windowName = argv[++i];
        } else if (arg == "--warmup" && hasValue) {
            options.warmupSeconds = std::atof(argv[++i]);
        } else if (arg == "--seconds" && hasValue) {
            options.measureSeconds = std::atof(argv[++i]);
        } else if (arg == "--gap-ms" && hasValue) {
            options.gapMilliseconds = std::atof(argv[++i]);
        } else if (arg == "--watch" && hasValue) {
            options.watched.push_back(static_cast<pid_t>(std::atol(argv[++i])));
        } else if (arg == "--until-exit") {
            options.untilExit = true;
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
    long long ticks = 0;  // user + system from /proc/PID/stat, in clock ticks
    double cpuSeconds = 0.0;  // the same from the process's CPU clock
};

// The process's CPU clock, or a negative time for a process that is gone.
double CpuClockSeconds(pid_t pid) {
    clockid_t clock = 0;
    timespec time = {};
    if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &time) != 0) {
        return -1.0;
    }
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) * 1e-9;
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
    // rest[0] is field 3 (state); ppid is field 4, utime 14, stime 15.
    if (rest.size() < 13) {
        return false;
    }
    out.parent = static_cast<pid_t>(std::stol(rest[1]));
    out.ticks = std::stoll(rest[11]) + std::stoll(rest[12]);
    out.cpuSeconds = CpuClockSeconds(pid);
    return out.cpuSeconds >= 0.0;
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

bool HasTitle(Display* display, Window window, const std::string& title) {
    static const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    static const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    bool matches = false;
    if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &count,
                           &after, &data) == Success &&
        data != nullptr) {
        matches = title == reinterpret_cast<const char*>(data);
        XFree(data);
    }
    if (!matches) {
        char* name = nullptr;
        if (XFetchName(display, window, &name) != 0 && name != nullptr) {
            matches = title == name;
            XFree(name);
        }
    }
    return matches;
}

// The viewable window with this title, searched through the whole tree.
Window FindWindow(Display* display, Window parent, const std::string& title) {
    Window root = 0;
    Window up = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, parent, &root, &up, &children, &count) == 0) {
        return 0;
    }
    Window found = 0;
    for (unsigned i = 0; i < count && found == 0; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, children[i], &attributes) != 0 &&
            attributes.map_state == IsViewable && HasTitle(display, children[i], title)) {
            found = children[i];
        } else {
            found = FindWindow(display, children[i], title);
        }
    }
    if (children != nullptr) {
        XFree(children);
    }
    return found;
}

// Windows come and go while the tree is searched; a request about one that
// just went is not an error here.
int IgnoreErrors(Display*, XErrorEvent*) {
    return 0;
}

bool ChildRunning(pid_t child) {
    int status = 0;
    return waitpid(child, &status, WNOHANG) == 0;
}

Window WaitForWindow(Display* display, const std::string& title, pid_t child) {
    const Clock::time_point start = Clock::now();
    while (SecondsSince(start, Clock::now()) < 120.0) {
        const Window window = FindWindow(display, DefaultRootWindow(display), title);
        if (window != 0) {
            return window;
        }
        if (!ChildRunning(child)) {
            Fail("the program exited before showing a window titled \"" + title + "\"");
        }
        usleep(20 * 1000);
    }
    EndDescendants(child);
    Fail("no window titled \"" + title + "\" within two minutes");
}

// Counts bursts of damage on one window.
struct FrameCount {
    Display* display;
    Damage damage;
    int damageEvent;
    double gapSeconds;
    Clock::time_point lastEvent{};
    bool seenEvent = false;
    long frames = 0;
    bool counting = false;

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
        const bool newBurst = !seenEvent || SecondsSince(lastEvent, now) > gapSeconds;
        seenEvent = true;
        lastEvent = now;
        if (newBurst && counting) {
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

    const Window window = WaitForWindow(display, options.windowName, child);
    XSelectInput(display, window, StructureNotifyMask);
    FrameCount count{display, XDamageCreate(display, window, XDamageReportNonEmpty), damageEvent,
                     options.gapMilliseconds / 1000.0};
    XFlush(display);

    if (options.untilExit) {
        count.counting = true;
        const Clock::time_point start = Clock::now();
        while (count.RunUntil(Clock::time_point::max(), child) && ChildRunning(child)) {
        }
        std::printf("frames %ld\nseconds %.3f\n", count.frames, SecondsSince(start, Clock::now()));
        EndDescendants(child);
        return 0;
    }

    const Clock::time_point warmedUp =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(
                           std::chrono::duration<double>(options.warmupSeconds));
    count.RunUntil(warmedUp, child);
    if (!ChildRunning(child)) {
        Fail("the program exited during the warm-up");
    }
    const std::map<pid_t, ProcessTimes> before = CountedProcesses(options.watched);
    const Clock::time_point start = Clock::now();
    count.counting = true;
    const bool windowStayed =
        count.RunUntil(start + std::chrono::duration_cast<Clock::duration>(
                                   std::chrono::duration<double>(options.measureSeconds)),
                       child);
    const std::map<pid_t, ProcessTimes> after = CountedProcesses(options.watched);
    const double seconds = SecondsSince(start, Clock::now());
    if (!windowStayed || !ChildRunning(child)) {
        EndDescendants(child);
        Fail("the program's window went away while frames were counted");
    }

    const double tick = 1.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
    std::printf("frames %ld\nseconds %.3f\n", count.frames, seconds);
    // Processes there at both readings; one that came or went in between
    // cannot be measured whole and is left out (none does once warmed up).
    auto print = [&](pid_t pid) {
        const auto first = before.find(pid);
        const auto last = after.find(pid);
        if (first != before.end() && last != after.end()) {
            std::printf("cpu %d %s %.6f %.2f\n", static_cast<int>(pid), last->second.comm.c_str(),
                        last->second.cpuSeconds - first->second.cpuSeconds,
                        static_cast<double>(last->second.ticks - first->second.ticks) * tick);
        }
    };
    for (const pid_t pid : options.watched) {
        print(pid);
    }
    for (const auto& [pid, times] : after) {
        bool isWatched = false;
        for (const pid_t watchedPid : options.watched) {
            isWatched = isWatched || watchedPid == pid;
        }
        if (!isWatched) {
            print(pid);
        }
    }
    std::fflush(stdout);
    EndDescendants(child);
    return 0;
}
