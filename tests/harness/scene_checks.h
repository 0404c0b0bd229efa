// What every end-to-end test waits for and looks for: a condition within a
// bound, and Quorandel's scene (three discs with fading trails, framed on the
// middle) in whatever shows it: a screen, a window, a part of either.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "harness/child_process.h"
#include "harness/frame_analysis.h"

// Calls `done` every 50 ms until it is true or `limit` has passed.
bool PollUntil(std::chrono::milliseconds limit, const std::function<bool()>& done);

// Waits, from now, for a program asked to end (Escape, SIGTERM as a daemon
// sends it) to take its window away and then to be gone, and fails the test
// with `context` where either comes late. Both within a second; under the
// sanitizers the process then still checks its whole heap for leaks on its
// way out, the sanitizer's own work, which is most of such an end (0.08 s of
// 0.1 s on an idle machine, 0.25 s of 0.28 s on two busy cores, and more
// with several ends at once), so there the process gets that time on top
// while its window must still go within the second.
void ExpectPromptEnd(const std::function<bool()>& windowGone,
                     const std::function<bool()>& processGone, const std::string& context);

// Waits up to 10 s for `program` to end, and fails the test unless it ended
// with `status`, having said on one line that it lost its display
// (`saysLost`), or having said nothing.
void ExpectEnd(ChildProcess& program, int status, bool saysLost);

// Where the current test's logs and failure screenshots go, in the working
// directory: e2e-logs/Suite.Name.
std::string LogPrefix();

// Whether the shot shows any of the discs, as every frame of the program does
// once it draws (one body at least is always in view).
bool ShowsAnyDisc(const Screenshot& shot);

// Looks at `shoot()` for `span`, and fails the test where a look of
// `width` x `height` shows anything but black beyond the program's picture,
// the `pictureWidth` x `pictureHeight` at its top left; the first such look
// is saved at `failureShot`. Looks of other sizes are passed over, but one
// at least must be of that size.
void ExpectBlackBeyondThePicture(const std::function<Screenshot()>& shoot,
                                 std::chrono::milliseconds span, int width, int height,
                                 int pictureWidth, int pictureHeight,
                                 const std::string& failureShot);

// Looks at `shoot()` (a shot of the corner where the savers write their
// frame rate) for up to `limit`, until a look holds more than `leastWhite`
// white pixels: the text's. Fails the test if none does, saving the last
// look at `failureShot`. (Wine smooths its font, so its text has fewer pure
// white pixels than our layer's.)
void ExpectFrameRateShown(const std::function<Screenshot()>& shoot, std::chrono::milliseconds limit,
                          int leastWhite, const std::string& failureShot,
                          const std::string& context);

// Looks at `shoot()` for up to a minute until each colour has shown a fading
// trail and three frames have shown all three discs whole with their mean
// centre on the shot's middle; fails the test if not, saving the last shot
// at `failureShot`.
void ExpectDiscsWithTrailsFramedOnTheMiddle(const std::function<Screenshot()>& shoot,
                                            const std::string& failureShot);

// Looks at `shoot()` for up to a minute until ten frames, and a third of the
// frames at least, show all three discs whole, their mean centre on the
// shot's middle and the farthest disc's centre `reach` pixels from it, give
// or take 4%: frames framed for a screen whose shorter side is twice
// `reach`. (The farthest body sits on half that side, except where the zoom
// is at its bounds: nearer for bodies close together, farther for a system
// about to fly apart; on a screen of another size most frames are off.)
// Fails the test if not, saving the last shot at `failureShot`.
void ExpectFarthestDiscReaching(const std::function<Screenshot()>& shoot, double reach,
                                const std::string& failureShot, const std::string& context);
