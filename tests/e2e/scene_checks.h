// What every end-to-end test waits for and looks for: a condition within a
// bound, and Quorandel's scene (three discs with fading trails, framed on the
// middle) in whatever shows it: a screen, a window, a part of either.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "frame_analysis.h"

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

// Where the current test's logs and failure screenshots go, in the working
// directory: e2e-logs/Suite.Name.
std::string LogPrefix();

// Looks at `shoot()` for up to a minute until each colour has shown a fading
// trail and three frames have shown all three discs whole with their mean
// centre on the shot's middle; fails the test if not, saving the last shot
// at `failureShot`.
void ExpectDiscsWithTrailsFramedOnTheMiddle(const std::function<Screenshot()>& shoot,
                                            const std::string& failureShot);
