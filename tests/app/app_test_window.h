// A window of the program's own kind for driving the frame loop with real
// messages: its procedure notes every message, then hands it to the
// program's WndProc. Natively it is made through our layer on SDL's offscreen
// driver (SDL_VIDEODRIVER=offscreen); under Wine it is a window of Wine's
// Win32.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/win32.h"
#include "render/renderer.h"
#include "sim/simulation.h"

// Whether a window procedure just ended the run as the program's end does (the
// run flag cleared, and WM_QUIT with exit code 0 posted), when `ends`; or did
// neither. Takes the quit message.
void ExpectRunEnded(bool ends);

struct SeenMessage {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
};

// Every message the test windows' procedure received, in order.
extern std::vector<SeenMessage> g_seenMessages;

class AppWindowTest : public testing::Test {
public:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 120;

protected:
    // One window and one set of surfaces for the whole program: the window
    // class can be registered only once.
    static void SetUpTestSuite();

    // An empty queue, the run flag set, a black back buffer, nothing seen,
    // and three bodies at rest, far enough apart that their discs stay apart.
    void SetUp() override;

    // Another window of the same class, for a test that destroys it.
    static HWND MakeWindow();

    // What g_bodies will be after `steps` steps; g_bodies is left as it is.
    static std::vector<Body> AfterSteps(int steps);

    // Whether a message with this window, number and wParam reached the procedure.
    static bool WasSeen(HWND hwnd, UINT message, WPARAM wParam);

    // Whether the back buffer shows each body's disc, in the body's colour,
    // at the centre where a frame of `bodies` puts it (unless a disc drawn
    // later covers that centre).
    static testing::AssertionResult ShowsDiscsOf(const std::vector<Body>& bodies);

    // Whether every pixel of the back buffer is black.
    static testing::AssertionResult BackBufferIsBlack();

    static HWND window;
    static RenderSurfaces surfaces;
};
