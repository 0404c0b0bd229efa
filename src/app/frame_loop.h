// The frame loop: input, ten simulation steps, framing, then either a drawn
// frame and a short pause or, for a system that flew apart, a fresh one.
#pragma once

#include "render/renderer.h"

// The pass's fixed amounts: its steps of the simulation (0.01 simulated time
// each), and the pause after a drawn frame. The benchmarks run passes of
// their own with the same numbers.
inline constexpr int kStepsPerPass = 10;
inline constexpr DWORD kPauseMilliseconds = 10;

// Whether the program goes on: true from the start, cleared by a quit
// message, Escape or the window's destruction, and never set again.
extern bool g_running;

enum class PassEnd {
    Drawn,      // a frame was drawn; the loop pauses before the next pass
    Restarted,  // the system flew apart and was replaced; nothing was drawn
};

// The screen a pass frames the bodies for. Left at zero, it is the surfaces'
// own size: the program, and a saver whose window covers the monitor. A
// screen saver's preview gives the monitor's size, and the pass shows the
// full-screen frame in miniature (MiniatureView).
struct FramedScreen {
    int width = 0;
    int height = 0;
};

// One pass of the loop, without its pause.
PassEnd RunFramePass(const RenderSurfaces& surfaces, FramedScreen screen = {});

// One pass and, after a drawn frame, the 10 ms pause.
void RunFrameStep(const RenderSurfaces& surfaces, FramedScreen screen = {});

// Runs steps until g_running is cleared. A pass that clears the flag still
// runs to its end.
void RunFrameLoop(const RenderSurfaces& surfaces);
