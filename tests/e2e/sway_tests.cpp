// The native program on sway, a Wayland compositor as users run it: its
// headless back end with two outputs, started as an unprivileged user (sway
// refuses root), with a runtime directory of the test's own. Screenshots are
// the compositor's own (grim), keys come from a virtual keyboard (wtype), as
// no test can reach into a compositor's seat otherwise.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "harness/child_process.h"
#include "harness/other_user.h"
#include "harness/scene_checks.h"
#include "sway_test.h"

namespace {

using namespace std::chrono_literals;

// The user is at the second output: the program comes up there, full
// screen, with the keyboard, and Escape ends it without a click first.
TEST_F(OnSwayWithTwoOutputs, ComesUpFullScreenWhereTheUserIsWithTheKeyboard) {
    ASSERT_TRUE(Run({SWAYMSG_PROGRAM, "focus", "output", "HEADLESS-2"}));
    StartProgramWithTheFocus();
    if (HasFatalFailure()) {
        return;
    }
    ExpectDiscsWithTrailsFramedOnTheMiddle([this] { return ShotOf("HEADLESS-2"); },
                                           logPrefix_ + "-last.ppm");

    // Each virtual keyboard is there a moment before its key, as a real one
    // is, for the program to take in the new keyboard first; on a busy
    // machine that may take longer, so the key is pressed again until the
    // program ends. Nobody focuses anything by hand.
    std::optional<ProcessEnd> end;
    PollUntil(30s, [&] {
        Run({WTYPE_PROGRAM, "-s", "500", "-k", "Escape"});
        return (end = program_run_.WaitForEnd(500ms)).has_value();
    });
    ASSERT_TRUE(end.has_value()) << "Escape did not end it\n" << program_run_.Errors();
    EXPECT_TRUE(end->exited && end->code == 0) << Describe(*end) << "\n" << program_run_.Errors();
}

// The output given a larger mode while the program runs: the program keeps
// the size it read at its start, and nothing beyond its picture shows but
// black.
TEST_F(OnSwayWithTwoOutputs, ShowsBlackBeyondItsPictureOnAnOutputMadeLarger) {
    constexpr int kStartWidth = 1280;  // the headless outputs' size
    constexpr int kStartHeight = 720;
    constexpr int kWidth = 1600;
    constexpr int kHeight = 900;
    StartProgramWithTheFocus();
    if (HasFatalFailure()) {
        return;
    }
    // The program's picture is on the output before its mode changes: until
    // then the output shows the desktop.
    ASSERT_TRUE(PollUntil(30s, [this] { return ShowsAnyDisc(ShotOf("HEADLESS-1")); }))
        << "no disc was drawn\n"
        << program_run_.Errors();

    ASSERT_TRUE(Run({SWAYMSG_PROGRAM, "output", "HEADLESS-1", "resolution", "1600x900"}));

    // Just after the change the output may still show a frame sway drew
    // before it had arranged the output anew at its new mode (the desktop's
    // background at the old size, sway's grey beyond it): the output has been
    // repainted for the new mode once two looks at the new size show
    // different frames of the program.
    Screenshot previous;
    ASSERT_TRUE(PollUntil(
        30s,
        [&] {
            Screenshot shot = ShotOf("HEADLESS-1");
            if (shot.width != kWidth || shot.height != kHeight || !ShowsAnyDisc(shot)) {
                return false;
            }
            const bool newFrame = previous.width == kWidth &&
                                  CropOf(previous, 0, 0, kStartWidth, kStartHeight).pixels !=
                                      CropOf(shot, 0, 0, kStartWidth, kStartHeight).pixels;
            previous = std::move(shot);
            return newFrame;
        }))
        << "the output showed no new frame of the program at its new mode\n"
        << program_run_.Errors();

    ExpectBlackBeyondThePicture([this] { return ShotOf("HEADLESS-1"); }, 3s, kWidth, kHeight,
                                kStartWidth, kStartHeight, logPrefix_ + "-stray.ppm");
    EXPECT_TRUE(program_run_.Running()) << program_run_.Errors();
}

// The area each commit of a surface asks the compositor to repaint, in the
// order of the commits, from libwayland's log of a client's requests
// (WAYLAND_DEBUG=client): the damage the surface gathered since its last
// commit, rectangles summed.
std::vector<long> DamagePerCommit(const std::string& log) {
    std::vector<long> commits;
    std::map<std::string, long> pending;  // by surface
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t at = line.find(" -> wl_surface@");
        const std::size_t dot = line.find('.', at);
        const std::size_t open = line.find('(', dot);
        if (at == std::string::npos || dot == std::string::npos || open == std::string::npos) {
            continue;
        }
        const std::string surface = line.substr(at + 4, dot - at - 4);
        const std::string request = line.substr(dot + 1, open - dot - 1);
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        if ((request == "damage" || request == "damage_buffer") &&
            std::sscanf(line.c_str() + open, "(%d, %d, %d, %d)", &x, &y, &width, &height) == 4) {
            pending[surface] += static_cast<long>(width) * height;
        } else if (request == "commit") {
            commits.push_back(pending[surface]);
            pending[surface] = 0;
        }
    }
    return commits;
}

// Once shown whole, the window has the compositor repaint only what its
// frames changed, the trails: a commit damaging the whole window at every
// frame would have the compositor repaint the screen a hundred times a
// second. (SDL marks its own surface wholly damaged at each of its frame
// callbacks, so the frames must not be committed there.) A few commits in a
// hundred may repaint it whole.
TEST_F(OnSwayWithTwoOutputs, HasTheCompositorRepaintOnlyWhatTheFramesChanged) {
    constexpr long kWindowArea = 1280L * 720;  // the headless outputs' size
    StartProgramWithTheFocus({"WAYLAND_DEBUG=client"});
    if (HasFatalFailure()) {
        return;
    }
    std::vector<long> commits;
    std::size_t firstWhole = 0;
    PollUntil(20s, [&] {
        commits = DamagePerCommit(program_run_.Errors());
        firstWhole = 0;
        while (firstWhole < commits.size() && commits[firstWhole] < kWindowArea) {
            ++firstWhole;
        }
        return commits.size() > firstWhole + 200;
    });
    program_run_.Kill();
    ASSERT_GT(commits.size(), firstWhole + 200) << "too few frames were committed";
    const std::size_t after = commits.size() - firstWhole - 1;
    std::size_t wholeRepaints = 0;
    for (std::size_t i = firstWhole + 1; i < commits.size(); ++i) {
        wholeRepaints += commits[i] >= kWindowArea * 9 / 10 ? 1 : 0;
    }
    // What the frames are shown over is committed now and then (once a
    // second), with SDL's damage of the whole window: a few in a hundred.
    EXPECT_LE(wholeRepaints, after / 20)
        << "of " << after << " commits after the first whole frame";
}

}  // namespace
