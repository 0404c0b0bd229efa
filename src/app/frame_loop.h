// The frame loop: input, ten simulation steps, framing, then either a drawn
// frame and a short pause or, for a system that flew apart, a fresh one.
#pragma once

#include "app/frame_pass.h"

// Whether the program goes on: true from the start, cleared by a quit
// message, Escape or the window's destruction, and never set again.
extern bool g_running;

// One pass of the loop, without its pause.
PassEnd RunFramePass(const RenderSurfaces& surfaces);

// One pass and, after a drawn frame, the 10 ms pause.
void RunFrameStep(const RenderSurfaces& surfaces);

// Runs steps until g_running is cleared. A pass that clears the flag still
// runs to its end.
void RunFrameLoop(const RenderSurfaces& surfaces);
