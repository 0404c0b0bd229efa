// The hack run by the real XScreenSaver daemon, driven as a user's desktop
// drives it: a home of its own whose ~/.xscreensaver lists only our hack,
// xscreensaver-command -activate and -deactivate, and the daemon's log.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "harness/child_process.h"
#include "harness/failure_logs.h"
#include "harness/frame_analysis.h"
#include "harness/other_user.h"
#include "harness/scene_checks.h"
#include "harness/virtual_screen.h"
#include "harness/x_client.h"

namespace {

using namespace std::chrono_literals;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// How often `text` occurs in `log`.
int Occurrences(const std::string& log, const std::string& text) {
    int count = 0;
    for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) {
        ++count;
    }
    return count;
}

// The command lines of the processes that now run the hack at `hack` with
// this home (those this test's daemon started, whatever other tests run
// beside it), each with its arguments joined by single blanks.
std::vector<std::string> HackCommandsWithHome(const std::string& hack, const std::string& home) {
    char wanted[PATH_MAX];
    if (realpath(hack.c_str(), wanted) == nullptr) {
        return {};
    }
    const std::string homeVariable = "HOME=" + home;
    std::vector<std::string> commands;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        char exe[PATH_MAX];
        const std::string link = entry.path().string() + "/exe";
        const ssize_t length = readlink(link.c_str(), exe, sizeof exe - 1);
        if (length <= 0 || std::string(exe, length) != wanted) {
            continue;
        }
        const std::string environment = ReadFile(entry.path().string() + "/environ");
        if (environment.find(homeVariable + '\0') == std::string::npos) {
            continue;
        }
        std::string command = ReadFile(entry.path().string() + "/cmdline");
        while (!command.empty() && command.back() == '\0') {
            command.pop_back();
        }
        std::replace(command.begin(), command.end(), '\0', ' ');
        commands.push_back(command);
    }
    return commands;
}

int HacksWithHome(const std::string& hack, const std::string& home) {
    return static_cast<int>(HackCommandsWithHome(hack, home).size());
}

// The windows shown inside the daemon's on the connection's screen: the
// hacks draw in a child of the window the daemon gives them.
int HackWindowsShown(Display* display) {
    int shown = 0;
    for (Window saver : ViewableChildrenOf(display, DefaultRootWindow(display))) {
        shown += static_cast<int>(ViewableChildrenOf(display, saver).size());
    }
    return shown;
}

class DaemonTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(std::string(XSCREENSAVER_PROGRAM), "")
            << "the xscreensaver daemon is not installed (Debian: xscreensaver)";
        // Two X screens of different sizes: the daemon runs a hack on each.
        ASSERT_TRUE(screen_.Start(1024, 768, logPrefix_ + "-xvfb", {.secondScreen = {640, 480}}))
            << screen_.Error();
        MakeHome();
        if (HasFatalFailure()) {
            return;
        }
        // Its verbose log says how each hack it ended went.
        ASSERT_TRUE(user_.Start(daemon_,
                                {XSCREENSAVER_PROGRAM, "--no-splash", "--verbose", "--log", log_},
                                Environment(), logPrefix_ + "-daemon"))
            << user_.Error();
        // Up once it answers its command.
        ASSERT_TRUE(PollUntil(30s, [this] { return Command("-version"); }))
            << "the daemon did not answer within 30 s:\n"
            << daemon_.Errors() << ReadFile(log_);
    }

    // The daemon's log is in the user's directory, which goes with the test:
    // a copy stays with the test's other logs, shown where it fails.
    void TearDown() override {
        if (daemon_.Running()) {
            Command("-exit");
            daemon_.WaitForEnd(5s);
        }
        const std::string kept = logPrefix_ + "-daemon.log";
        std::error_code missing;
        std::filesystem::copy_file(log_, kept, std::filesystem::copy_options::overwrite_existing,
                                   missing);
        NoteTestLog(kept);
    }

    // A home of the test's own, which the daemon's user can reach, with a
    // copy of the hack and a ~/.xscreensaver that lists only that hack,
    // never blanks by itself, fades as `fading_` says and locks nothing.
    void MakeHome() {
        ASSERT_TRUE(user_.Prepare()) << user_.Error();
        home_ = user_.Directory();
        log_ = home_ + "/xscreensaver.log";
        hack_ = user_.Copy(QUORANDEL_HACK);
        ASSERT_NE(hack_, "") << user_.Error();
        ASSERT_NE(user_.Write(".xscreensaver",
                              "programs: \"Quorandel\" " + hack_ + " " + hackArgs_ + " \\n\n"
                              "mode: one\nselected: 0\ntimeout: 8:00:00\ncycle: 8:00:00\n"
                              "lock: False\nsplash: False\ndpmsEnabled: False\n" + fading_),
                  "")
            << user_.Error();
    }

    std::vector<std::string> Environment() const {
        return EnvironmentWithoutDisplay(
            {"DISPLAY=" + screen_.Name(), "HOME=" + home_, "PATH=/usr/bin:/bin"},
            {"XSCREENSAVER_WINDOW", "XDG_RUNTIME_DIR", "DBUS_SESSION_BUS_ADDRESS"});
    }

    // xscreensaver-command with one argument: whether it succeeded.
    bool Command(const std::string& argument) {
        ChildProcess command;
        if (!user_.Start(command, {XSCREENSAVER_COMMAND_PROGRAM, argument}, Environment(),
                         logPrefix_ + "-command")) {
            return false;
        }
        const std::optional<ProcessEnd> end = command.WaitForEnd(10s);
        return end && end->exited && end->code == 0;
    }

    std::string DaemonLog() const { return "\nthe daemon's log:\n" + ReadFile(log_); }

    // Waits until the daemon has sent its SIGTERM to every hack it started:
    // its drawing process logs "killing pid N (HACK)" as it does, so a hack's
    // promptness is counted from there. That process (xscreensaver-gfx, on
    // Xt) notes the daemon's SIGTERM in its handler but acts on it only once
    // something wakes its event loop: an X event, or a timer that may be
    // hours away. On a desktop the user's input that deactivates the daemon
    // does; here the pointer moves while the test waits, as a user's mouse.
    bool WaitForTheDaemonToEndItsHacks() {
        return PollMovingThePointer(30s, [this] {
            const std::string log = ReadFile(log_);
            return Occurrences(log, "(" + hack_ + ")") >= Occurrences(log, "forked \"" + hack_);
        });
    }

    // PollUntil, moving the pointer a little before each look.
    bool PollMovingThePointer(std::chrono::milliseconds limit, const std::function<bool()>& done) {
        int moves = 0;
        return PollUntil(limit, [&] {
            MovePointerTo(screen_.Connection(), 100 + moves++ % 2, 100);
            return done();
        });
    }

    // Waits until the daemon has seen the end of every process it ran the
    // hacks from (xscreensaver-gfx, which kills them as the screens
    // unblank): it has said all it will of their ends. The daemon too hears
    // of that end only once something wakes its event loop, as a user's
    // mouse does.
    void WaitUntilTheHacksRunnerEnded() {
        int launched = 0;
        int ended = 0;
        EXPECT_TRUE(PollMovingThePointer(10s, [&] {
            const std::string log = ReadFile(log_);
            launched = Occurrences(log, "launched xscreensaver-gfx");
            ended = Occurrences(log, "xscreensaver-gfx exited");
            return launched > 0 && ended == launched;
        })) << "the daemon saw " << ended << " of " << launched
            << " runs of xscreensaver-gfx end" << DaemonLog();
    }

    // What the daemon's log says of its hacks' ends: none crashed, was left
    // running, exited (with any status: the daemon's own hacks end by its
    // SIGTERM), died of another signal, or wrote an X error (their stderr
    // goes to the log).
    void ExpectOnlyCleanEnds(const std::string& log) const {
        for (const char* sign : {"crashed", "did not die", "abnormally", "unexpectedly terminated",
                                 "X Error", "BadWindow"}) {
            EXPECT_EQ(log.find(sign), std::string::npos) << "\"" << sign << "\"" << DaemonLog();
        }
    }

    // The arguments of the programs line: the description's command alone,
    // as xscreensaver-settings writes it with every setting at its default.
    std::string hackArgs_ = "--root";
    // The daemon's fades: none, so that blanking and unblanking are at once.
    std::string fading_ = "fade: False\nunfade: False\n";
    std::string logPrefix_ = LogPrefix();
    VirtualScreen screen_;
    OtherUser user_;
    ChildProcess daemon_;
    std::string home_;
    std::string hack_;  // the copy the daemon runs
    std::string log_;
};

TEST_F(DaemonTest, BlanksBothScreensWithTheSceneAndTheHacksEndPromptlyOnDeactivating) {
    Display* second = XOpenDisplay((screen_.Name() + ".1").c_str());
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(Command("-activate")) << DaemonLog();
    ASSERT_TRUE(PollUntil(30s, [this] { return HacksWithHome(hack_, home_) == 2; }))
        << "the daemon did not start a hack on each screen" << DaemonLog();

    ExpectDiscsWithTrailsFramedOnTheMiddle([this] { return TakeScreenshot(screen_.Connection()); },
                                           logPrefix_ + "-blanked0.ppm");
    ExpectDiscsWithTrailsFramedOnTheMiddle([second] { return TakeScreenshot(second); },
                                           logPrefix_ + "-blanked1.ppm");
    ASSERT_EQ(HacksWithHome(hack_, home_), 2) << "a hack ended by itself" << DaemonLog();
    ASSERT_GT(HackWindowsShown(screen_.Connection()), 0) << DaemonLog();
    ASSERT_GT(HackWindowsShown(second), 0) << DaemonLog();

    ASSERT_TRUE(Command("-deactivate")) << DaemonLog();
    ASSERT_TRUE(WaitForTheDaemonToEndItsHacks())
        << "the daemon did not end its hacks within 30 s" << DaemonLog();
    ExpectPromptEnd(
        [&] { return HackWindowsShown(screen_.Connection()) + HackWindowsShown(second) == 0; },
        [this] { return HacksWithHome(hack_, home_) == 0; }, DaemonLog());
    XCloseDisplay(second);
    WaitUntilTheHacksRunnerEnded();
    const std::string log = ReadFile(log_);
    EXPECT_NE(log.find("quorandel"), std::string::npos) << DaemonLog();
    ExpectOnlyCleanEnds(log);
}

// Blanking and unblanking in quick succession, as a user at the keyboard
// does: the daemon destroys its windows while the hacks start and end, and
// every hack still ends quietly.
TEST_F(DaemonTest, HacksEndQuietlyOverRapidActivationsAndDeactivations) {
    constexpr int kCycles = 25;
    for (int cycle = 0; cycle < kCycles; ++cycle) {
        ASSERT_TRUE(Command("-activate")) << "cycle " << cycle << DaemonLog();
        ASSERT_TRUE(PollUntil(30s, [this] { return HacksWithHome(hack_, home_) > 0; }))
            << "cycle " << cycle << ": no hack started" << DaemonLog();
        std::this_thread::sleep_for(std::chrono::milliseconds(cycle * 8 % 200));
        ASSERT_TRUE(Command("-deactivate")) << "cycle " << cycle << DaemonLog();
        ASSERT_TRUE(WaitForTheDaemonToEndItsHacks())
            << "cycle " << cycle << ": the daemon did not end its hacks within 30 s"
            << DaemonLog();
        ASSERT_TRUE(PollUntil(5s, [this] { return HacksWithHome(hack_, home_) == 0; }))
            << "cycle " << cycle << ": a hack was still running 5 s after the daemon ended it"
            << DaemonLog();
    }
    WaitUntilTheHacksRunnerEnded();
    ExpectOnlyCleanEnds(ReadFile(log_));
}

// The settings as xscreensaver-settings writes them into the programs line
// when a user moves every slider and ticks the box: the daemon runs the hack
// with them, which takes them and draws on.
class DaemonWithSettingsTest : public DaemonTest {
protected:
    DaemonWithSettingsTest() { hackArgs_ = "--root --delay 30000 --trail 6 --size 250 --fps"; }
};

TEST_F(DaemonWithSettingsTest, RunsTheHackWithTheSettingsOfItsProgramsLine) {
    ASSERT_TRUE(Command("-activate")) << DaemonLog();
    ASSERT_TRUE(PollUntil(30s, [this] { return HacksWithHome(hack_, home_) == 2; }))
        << "the daemon did not start a hack on each screen" << DaemonLog();
    for (const std::string& command : HackCommandsWithHome(hack_, home_)) {
        EXPECT_NE(command.find(" " + hackArgs_), std::string::npos) << command;
    }
    // A hack that refused its settings would have ended at once.
    ExpectDiscsWithTrailsFramedOnTheMiddle([this] { return TakeScreenshot(screen_.Connection()); },
                                           logPrefix_ + "-blanked0.ppm");
    ASSERT_EQ(HacksWithHome(hack_, home_), 2) << "a hack ended by itself" << DaemonLog();

    ASSERT_TRUE(Command("-deactivate")) << DaemonLog();
    ASSERT_TRUE(WaitForTheDaemonToEndItsHacks())
        << "the daemon did not end its hacks within 30 s" << DaemonLog();
    WaitUntilTheHacksRunnerEnded();
    ExpectOnlyCleanEnds(ReadFile(log_));
}

// The daemon as a desktop has it by default: fading out as it blanks and in
// as it unblanks (here for a second). Its verbose log says how each hack it
// ended went, as it sees the end: while it moves on to the next hack
// (xscreensaver-command -cycle) and, unfading, while it unblanks.
class FadingDaemonTest : public DaemonTest {
protected:
    FadingDaemonTest() { fading_ = "fade: True\nunfade: True\nfadeSeconds: 0:00:01\n"; }
};

TEST_F(FadingDaemonTest, SeesEveryHackEndByTheSigtermItSent) {
    constexpr int kRounds = 2;
    constexpr int kScreens = 2;
    for (int round = 0; round < kRounds; ++round) {
        ASSERT_TRUE(Command("-activate")) << "round " << round << DaemonLog();
        ASSERT_TRUE(PollUntil(30s, [this] { return HacksWithHome(hack_, home_) == kScreens; }))
            << "round " << round << ": no hack on each screen" << DaemonLog();
        // The daemon ends both hacks, starts the next and notes the ends
        // as it goes on running.
        const int endsBefore = Occurrences(ReadFile(log_), "child pid ");
        ASSERT_TRUE(Command("-cycle")) << "round " << round << DaemonLog();
        ASSERT_TRUE(PollUntil(30s, [&] {
            return Occurrences(ReadFile(log_), "child pid ") == endsBefore + kScreens;
        })) << "round " << round << ": the daemon did not note the ends of the hacks it cycled"
            << DaemonLog();
        ASSERT_TRUE(PollUntil(30s, [this] { return HacksWithHome(hack_, home_) == kScreens; }))
            << "round " << round << ": no next hack on each screen" << DaemonLog();
        // Unblanking, the daemon's drawing process ends the hacks, unfades
        // and ends itself: what it saw of the hacks' ends is in the log by
        // the time the daemon says it ended.
        ASSERT_TRUE(Command("-deactivate")) << "round " << round << DaemonLog();
        ASSERT_TRUE(PollUntil(30s, [&] {
            return Occurrences(ReadFile(log_), "xscreensaver-gfx exited") == round + 1;
        })) << "round " << round << ": the daemon did not unblank" << DaemonLog();
        ASSERT_TRUE(PollUntil(5s, [this] { return HacksWithHome(hack_, home_) == 0; }))
            << "round " << round << ": a hack was still running after unblanking" << DaemonLog();
    }
    const std::string log = ReadFile(log_);
    ExpectOnlyCleanEnds(log);
    // Those it cycled at least; those it unblanked from too, where they
    // ended before it did.
    const int ends = Occurrences(log, "child pid ");
    EXPECT_GE(ends, kRounds * kScreens) << DaemonLog();
    EXPECT_EQ(Occurrences(log, "exited normally with SIGTERM"), ends) << DaemonLog();
}

}  // namespace
