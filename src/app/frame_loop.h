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

// Set by a screen saver's window procedure when the window may no longer show
// the last frame (it was painted over, or the display changed); the saver's
// next frame copies the whole picture to it.
extern bool g_windowOverwritten;

// One pass of the loop, without its pause. The program draws each frame
// whole (`trails` null); the screen savers, which run for hours, pass the
// extent of their trails, and fade and copy only where the picture can
// still change.
PassEnd RunFramePass(const RenderSurfaces& surfaces, TrailExtent* trails = nullptr);

// One pass and, after a drawn frame, the 10 ms pause.
void RunFrameStep(const RenderSurfaces& surfaces, TrailExtent* trails = nullptr);

// Runs steps until g_running is cleared. A pass that clears the flag still
// runs to its end.
void RunFrameLoop(const RenderSurfaces& surfaces, TrailExtent* trails = nullptr);
