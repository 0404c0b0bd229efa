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

// Where the current test's logs and failure screenshots go, in the working
// directory: e2e-logs/Suite.Name.
std::string LogPrefix();

// Looks at `shoot()` for up to a minute until each colour has shown a fading
// trail and three frames have shown all three discs whole with their mean
// centre on the shot's middle; fails the test if not, saving the last shot
// at `failureShot`.
void ExpectDiscsWithTrailsFramedOnTheMiddle(const std::function<Screenshot()>& shoot,
                                            const std::string& failureShot);
