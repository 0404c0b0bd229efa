/*
 * Checks what a running program shows and how it ends, for tests that can only watch from outside.
 * Most checks hand PollUntil a lambda that takes a screenshot and gathers counts in variables of
 * the enclosing function; the assertions come after the polling, so a single odd frame need not
 * decide the result. Where a picture check fails, a screenshot is written to the path the caller
 * gives, and the messages carry the gathered numbers.
 */
#include "harness/scene_checks.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <thread>

using namespace std::chrono_literals;

// Calls `done` every 50 ms until it is true or `limit` has passed.
bool PollUntil(std::chrono::milliseconds limit, const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        // The condition is tried before the clock is looked at, so a limit of zero still gives it
        // one try, and a sleep that runs past the deadline is followed by a last one. Time spent
        // inside `done` counts towards the limit, but a slow call is not cut short.
        if (done()) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(50ms);
    }
}

// The clock starts on entry, so call this right after asking the program to end. Window and
// process share one budget instead of getting one each.
void ExpectPromptEnd(const std::function<bool()>& windowGone,
                     const std::function<bool()>& processGone, const std::string& context) {
    constexpr auto kBudget = 1000ms;
    // Sanitizer builds do extra work at exit, after the window has gone, so only the wait for the
    // process is lengthened.
    constexpr auto kSanitizerExitWork = QUORANDEL_SANITIZED ? 10000ms : 0ms;
    const auto asked = std::chrono::steady_clock::now();
    const auto since = [asked] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now() - asked)
            .count();
    };
    EXPECT_TRUE(PollUntil(kBudget, windowGone))
        << "its window was still there " << since() << " ms after it was asked to end" << context;
    // What remains of the budget: if the window took 300 ms to go, a plain build has 700 ms left
    // for the process. The remainder can be negative after a slow window; clamped to zero, it
    // still allows one look.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        asked + kBudget + kSanitizerExitWork - std::chrono::steady_clock::now());
    EXPECT_TRUE(PollUntil(std::max(left, 0ms), processGone))
        << "it was still running " << since() << " ms after it was asked to end" << context;
}

void ExpectEnd(ChildProcess& program, int status, bool saysLost) {
    const std::optional<ProcessEnd> end = program.WaitForEnd(10s);
    // Returns from this function when there is no end to describe, since the lines below
    // dereference it.
    ASSERT_TRUE(end.has_value()) << "still running 10 s later\n" << program.Errors();
    EXPECT_TRUE(end->exited && end->code == status) << Describe(*end) << "\n" << program.Errors();
    const std::string errors = program.Errors();
    if (saysLost) {
        // The first newline must also be the last character. For empty output both sides are npos
        // and this check passes, so it is the next one that catches a program that said nothing.
        EXPECT_EQ(errors.find('\n'), errors.size() - 1) << "not one line:\n" << errors;
        EXPECT_NE(errors.find("lost its display"), std::string::npos) << errors;
    } else {
        EXPECT_EQ(errors, "");
    }
}

// Where this test's logs and failure screenshots go, in the working directory.
std::string LogPrefix() {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "." + test->name();
    // Parameterised tests have slashes in their names, which would otherwise be taken for
    // directories that do not exist.
    for (char& c : name) {
        if (c == '/') {
            c = '_';
        }
    }
    // The result is ignored because the directory is usually there already from an earlier test.
    mkdir("e2e-logs", 0755);
    return "e2e-logs/" + name;
}

bool ShowsAnyDisc(const Screenshot& shot) {
    for (const Rgb& colour : kBodyColours) {
        if (FindDisc(shot, colour).count > 0) {
            return true;
        }
    }
    return false;
}

void ExpectFrameRateShown(const std::function<Screenshot()>& shoot, std::chrono::milliseconds limit,
                          int leastWhite, const std::string& failureShot,
                          const std::string& context) {
    // Declared outside the lambda so that the last screenshot taken is still at hand to be written
    // on failure.
    Screenshot corner;
    const bool shown = PollUntil(limit, [&] {
        corner = shoot();
        int white = 0;
        for (std::uint32_t pixel : corner.pixels) {
            white += pixel == 0x00FFFFFFu ? 1 : 0;
        }
        // Strictly more than `leastWhite` pixels of exact white are needed; blended edges of the
        // text do not count.
        return white > leastWhite;
    });
    if (!shown) {
        WritePpm(corner, failureShot);
    }
    EXPECT_TRUE(shown) << "no frame rate in the top left corner" << context;
}

void ExpectBlackBeyondThePicture(const std::function<Screenshot()>& shoot,
                                 std::chrono::milliseconds span, int width, int height,
                                 int pictureWidth, int pictureHeight,
                                 const std::string& failureShot) {
    int looks = 0;
    int strayLooks = 0;
    // The first look with stray pixels: which, how many, and the first of them.
    int firstStrayLook = 0;
    int firstStrayCount = 0;
    int strayX = 0;
    int strayY = 0;
    std::uint32_t strayPixel = 0;
    // The lambda never returns true, so the looking goes on for the whole span and PollUntil's
    // result means nothing here.
    PollUntil(span, [&] {
        const Screenshot shot = shoot();
        // A screenshot of another size, as may be taken around a resize, is not counted as a look
        // at all.
        if (shot.width != width || shot.height != height) {
            return false;
        }
        ++looks;
        int stray = 0;
        for (int row = 0; row < shot.height; ++row) {
            for (int column = 0; column < shot.width; ++column) {
                const std::uint32_t pixel = shot.pixels[row * shot.width + column];
                // Passes over the picture itself and black pixels; what is left is stray.
                if ((column < pictureWidth && row < pictureHeight) || pixel == 0) {
                    continue;
                }
                // strayLooks is still zero throughout the first look with stray pixels, so the
                // position and colour come from that look and belong with the screenshot saved
                // below.
                if (stray == 0 && strayLooks == 0) {
                    strayX = column;
                    strayY = row;
                    strayPixel = pixel;
                }
                ++stray;
            }
        }
        if (stray > 0 && strayLooks++ == 0) {
            firstStrayLook = looks;
            firstStrayCount = stray;
            WritePpm(shot, failureShot);
        }
        return false;
    });
    // Without a single look of the right size, the check below would pass with nothing examined.
    ASSERT_GT(looks, 0) << "no look was of " << width << " x " << height;
    char colour[16];
    std::snprintf(colour, sizeof colour, "%06x", strayPixel);
    EXPECT_EQ(strayLooks, 0) << strayLooks << " of " << looks
                             << " looks show pixels beyond the program's picture that are not "
                                "black; the first of them, look "
                             << firstStrayLook << ", has " << firstStrayCount
                             << " such pixels, the first at (" << strayX << ", " << strayY
                             << ") of colour " << colour << ": " << failureShot;
}

void ExpectDiscsWithTrailsFramedOnTheMiddle(const std::function<Screenshot()>& shoot,
                                            const std::string& failureShot) {
    // A trail shows many dimmed pixels, at many brightnesses: it fades.
    constexpr int kTrailPixels = 30;
    constexpr int kTrailLevels = 4;
    // The mean of the three discs' centres is the shot's middle, give or
    // take the truncation of each disc's position to whole pixels.
    constexpr double kCentreSlack = 2.0;
    constexpr int kCentredFramesWanted = 3;

    // Each trail needs to be seen once, in any frame, and the three need not appear together. The
    // centred frames need not follow one another either.
    bool trailSeen[3] = {false, false, false};
    int framesWithAllDiscs = 0;
    int centredFrames = 0;
    double worstOffset = 0.0;
    Screenshot shot;
    PollUntil(60s, [&] {
        shot = shoot();
        const double middleX = shot.width / 2.0;
        const double middleY = shot.height / 2.0;
        bool allWhole = true;
        double sumX = 0.0;
        double sumY = 0.0;
        for (int i = 0; i < 3; ++i) {
            const TrailSighting trail = FindTrail(shot, kBodyColours[i]);
            trailSeen[i] =
                trailSeen[i] || (trail.pixels >= kTrailPixels && trail.levels >= kTrailLevels);
            const DiscSighting disc = FindDisc(shot, kBodyColours[i]);
            // The sums include discs that were cut off or not found, so they are used only when
            // all three are whole.
            allWhole = allWhole && disc.Whole(shot);
            sumX += disc.CenterX();
            sumY += disc.CenterY();
        }
        if (allWhole) {
            ++framesWithAllDiscs;
            const double offset = std::hypot(sumX / 3.0 - middleX, sumY / 3.0 - middleY);
            worstOffset = std::max(worstOffset, offset);
            // For a 640 x 480 shot the middle is (320, 240): a mean centre at (321, 241) is 1.4
            // pixels off and counts, one at (322, 241) is 2.2 off and does not.
            centredFrames += offset <= kCentreSlack ? 1 : 0;
        }
        return trailSeen[0] && trailSeen[1] && trailSeen[2] &&
               centredFrames >= kCentredFramesWanted;
    });

    if (!(trailSeen[0] && trailSeen[1] && trailSeen[2] && centredFrames >= kCentredFramesWanted)) {
        WritePpm(shot, failureShot);
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(trailSeen[i]) << "no fading trail of colour (" << kBodyColours[i].r << ", "
                                  << kBodyColours[i].g << ", " << kBodyColours[i].b
                                  << "); last screenshot: " << failureShot;
    }
    EXPECT_GE(centredFrames, kCentredFramesWanted)
        << framesWithAllDiscs << " frames showed all three discs whole; the farthest their mean "
        << "centre was from the middle: " << worstOffset
        << " pixels; last screenshot: " << failureShot;
}

void ExpectFarthestDiscReaching(const std::function<Screenshot()>& shoot, double reach,
                                const std::string& failureShot, const std::string& context) {
    // The discs' centres are whole pixels: a pixel or two off either way.
    const double slack = std::max(3.0, reach * 0.04);
    constexpr double kCentreSlack = 2.0;
    constexpr int kReachingWanted = 10;
    int centred = 0;
    int reaching = 0;
    double nearest = 0.0;
    double farthest = 0.0;
    Screenshot shot;
    // Ten hits alone are not enough, they must also be a third of the centred frames: 10 of 30
    // pass, 10 of 31 do not. Polling goes on past ten while the share is too low.
    const auto enough = [&] { return reaching >= kReachingWanted && reaching * 3 >= centred; };
    PollUntil(60s, [&] {
        shot = shoot();
        const double middleX = shot.width / 2.0;
        const double middleY = shot.height / 2.0;
        bool allWhole = true;
        double sumX = 0.0;
        double sumY = 0.0;
        double out = 0.0;
        for (const Rgb& colour : kBodyColours) {
            const DiscSighting disc = FindDisc(shot, colour);
            allWhole = allWhole && disc.Whole(shot);
            sumX += disc.CenterX();
            sumY += disc.CenterY();
            out = std::max(out, std::hypot(disc.CenterX() - middleX, disc.CenterY() - middleY));
        }
        // Frames with a disc missing or cut off, or with the mean off the middle, are left out of
        // both counts and so do not lower the share.
        if (!allWhole || std::hypot(sumX / 3.0 - middleX, sumY / 3.0 - middleY) > kCentreSlack) {
            return false;
        }
        // The first centred frame sets `nearest` outright, as its starting zero would win every
        // comparison. This has to run before `centred` is incremented.
        nearest = centred == 0 ? out : std::min(nearest, out);
        farthest = std::max(farthest, out);
        ++centred;
        reaching += std::abs(out - reach) <= slack ? 1 : 0;
        return enough();
    });
    if (!enough()) {
        WritePpm(shot, failureShot);
    }
    EXPECT_TRUE(enough()) << reaching << " of " << centred
                          << " centred frames had their farthest disc " << reach
                          << " pixels from the middle; the farthest disc was from " << nearest
                          << " to " << farthest << " pixels out; last screenshot: " << failureShot
                          << context;
}
