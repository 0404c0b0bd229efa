// What the daemon's tests share: the real XScreenSaver daemon, run as
// another user with a home of its own whose ~/.xscreensaver lists only our
// hack, driven by xscreensaver-command, and what it and its hacks leave to
// see: the hacks' processes and windows, the daemon's log.
#pragma once

#include <gtest/gtest.h>
// After GoogleTest: Xlib defines None, a name GoogleTest uses.
#include <X11/Xlib.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "harness/child_process.h"
#include "harness/failure_logs.h"
#include "harness/other_user.h"
#include "harness/scene_checks.h"
#include "harness/virtual_screen.h"
#include "harness/x_client.h"

std::string ReadFile(const std::string& path);

// How often `text` occurs in `log`.
int Occurrences(const std::string& log, const std::string& text);

// The command lines of the processes that now run the hack at `hack` with
// this home (those this test's daemon started, whatever other tests run
// beside it), each with its arguments joined by single blanks.
std::vector<std::string> HackCommandsWithHome(const std::string& hack, const std::string& home);

int HacksWithHome(const std::string& hack, const std::string& home);

// The windows shown inside the daemon's on the connection's screen: the
// hacks draw in a child of the window the daemon gives them.
int HackWindowsShown(Display* display);

class DaemonTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(std::string(XSCREENSAVER_PROGRAM), "")
            << "the xscreensaver daemon is not installed (Debian: xscreensaver)";
        StartScreen();
        if (HasFatalFailure()) {
            return;
        }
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
        ASSERT_TRUE(PollUntil(std::chrono::seconds(30), [this] { return Command("-version"); }))
            << "the daemon did not answer within 30 s:\n"
            << daemon_.Errors() << ReadFile(log_);
    }

    // Two X screens of different sizes: the daemon runs a hack on each.
    virtual void StartScreen() {
        ASSERT_TRUE(screen_.Start(1024, 768, logPrefix_ + "-xvfb", {.secondScreen = {640, 480}}))
            << screen_.Error();
    }

    // The daemon's log is in the user's directory, which goes with the test:
    // a copy stays with the test's other logs, shown where it fails.
    void TearDown() override {
        if (daemon_.Running()) {
            Command("-exit");
            daemon_.WaitForEnd(std::chrono::seconds(5));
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
                              "programs: \"Quorandel\" " + hack_ + " " + hackArgs_ +
                                  " \\n\n"
                                  "mode: one\nselected: 0\ntimeout: 8:00:00\ncycle: 8:00:00\n"
                                  "lock: False\nsplash: False\ndpmsEnabled: False\n" +
                                  fading_),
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
        const std::optional<ProcessEnd> end = command.WaitForEnd(std::chrono::seconds(10));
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
        return PollMovingThePointer(std::chrono::seconds(30), [this] {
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
        EXPECT_TRUE(PollMovingThePointer(std::chrono::seconds(10),
                                         [&] {
                                             const std::string log = ReadFile(log_);
                                             launched =
                                                 Occurrences(log, "launched xscreensaver-gfx");
                                             ended = Occurrences(log, "xscreensaver-gfx exited");
                                             return launched > 0 && ended == launched;
                                         }))
            << "the daemon saw " << ended << " of " << launched << " runs of xscreensaver-gfx end"
            << DaemonLog();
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
