// The hack run by the real XScreenSaver daemon, driven as a user's desktop
// drives it: a home of its own whose ~/.xscreensaver lists only our hack,
// xscreensaver-command -activate and -deactivate, and the daemon's log.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "daemon_test.h"
#include "harness/child_process.h"
#include "harness/failure_logs.h"
#include "harness/frame_analysis.h"
#include "harness/other_user.h"
#include "harness/scene_checks.h"
#include "harness/virtual_screen.h"
#include "harness/x_client.h"

namespace {

using namespace std::chrono_literals;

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
            << "cycle " << cycle << ": the daemon did not end its hacks within 30 s" << DaemonLog();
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
        ASSERT_TRUE(PollUntil(
            30s,
            [&] { return Occurrences(ReadFile(log_), "child pid ") == endsBefore + kScreens; }))
            << "round " << round << ": the daemon did not note the ends of the hacks it cycled"
            << DaemonLog();
        ASSERT_TRUE(PollUntil(30s, [this] { return HacksWithHome(hack_, home_) == kScreens; }))
            << "round " << round << ": no next hack on each screen" << DaemonLog();
        // Unblanking, the daemon's drawing process ends the hacks, unfades
        // and ends itself: what it saw of the hacks' ends is in the log by
        // the time the daemon says it ended.
        ASSERT_TRUE(Command("-deactivate")) << "round " << round << DaemonLog();
        ASSERT_TRUE(PollUntil(
            30s,
            [&] { return Occurrences(ReadFile(log_), "xscreensaver-gfx exited") == round + 1; }))
            << "round " << round << ": the daemon did not unblank" << DaemonLog();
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
