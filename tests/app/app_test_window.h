// A window of the program's own kind for driving the frame loop with real
// messages: the test window (harness/window_test.h), hidden, whose procedure
// records every message, then hands it to the program's WndProc; with the
// program's drawing surfaces on it and the program's bodies.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "harness/window_test.h"
#include "platform/win32.h"
#include "render/renderer.h"
#include "sim/simulation.h"

// Whether a window procedure just ended the run as the program's end does (the
// run flag cleared, and WM_QUIT with exit code 0 posted), when `ends`; or did
// neither. Takes the quit message.
void ExpectRunEnded(bool ends);

class AppWindowTest : public WindowTest {
public:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 120;

protected:
    AppWindowTest();

    // The window and its surfaces, an empty queue, the run flag set, a black
    // back buffer, nothing seen, and three bodies at rest, far enough apart
    // that their discs stay apart.
    void SetUp() override;
    void TearDown() override;

    // Another window of the same kind, for a test that destroys it.
    static HWND MakeWindow();

    // What g_bodies will be after `steps` steps; g_bodies is left as it is.
    static std::vector<Body> AfterSteps(int steps);

    // Whether the back buffer shows each body's disc, in the body's colour,
    // at the centre where a frame of `bodies` puts it (unless a disc drawn
    // later covers that centre).
    testing::AssertionResult ShowsDiscsOf(const std::vector<Body>& bodies) const;

    // Whether every pixel of the back buffer is black.
    testing::AssertionResult BackBufferIsBlack() const;

    RenderSurfaces surfaces{};
};
