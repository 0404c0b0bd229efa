// The frame loop: input, ten simulation steps, framing, then either a drawn
// frame and a short pause or, for a system that flew apart, a fresh one.
#pragma once

#include "app/frame_pass.h"
#include "app/frame_rate.h"
#include "app/saver_settings.h"

// Whether the program goes on: true from the start, cleared by a quit
// message, Escape or the window's destruction, and never set again.
extern bool g_running;

// Set by a screen saver's window procedure when the window may no longer show
// the last frame (it was painted over, or the display changed); the saver's
// next frame copies the whole picture to it.
extern bool g_windowOverwritten;

// Set by a window procedure when its window moved, perhaps onto another
// monitor: a screen saver frames its next frames for the monitor it is on.
extern bool g_windowMoved;

// The look of a screen saver's frames with these settings.
FrameLook SaverLook(const SaverSettings& settings);

// The extent of a screen saver's trails on new surfaces of width x height:
// kept for as long as the fade its settings chose takes, and where that fade
// leaves a floor, for taking the floor on to black.
TrailExtent SaverTrails(int width, int height, const SaverSettings& settings);

// One pass of the loop, without its pause. The program draws each frame
// whole, framed for its window (`trails` null, `screen` empty, the default
// settings); the screen savers, which run for hours, pass the extent of their
// trails, and fade and copy only where the picture can still change; a
// saver's preview also passes the monitor it is a miniature of. A saver that
// shows its frame rate passes the count, which the pass's frame shows and
// adds to.
PassEnd RunFramePass(const RenderSurfaces& surfaces, TrailExtent* trails = nullptr,
                     FramedScreen screen = {}, const SaverSettings& settings = {},
                     FrameRate* frameRate = nullptr);

// One pass and, after a drawn frame, the settings' pause (the program's 10 ms
// by default).
void RunPacedPass(const RenderSurfaces& surfaces, TrailExtent* trails = nullptr,
                  FramedScreen screen = {}, const SaverSettings& settings = {},
                  FrameRate* frameRate = nullptr);

// Runs paced passes until g_running is cleared, with the frame rate shown when the
// settings ask. A pass that clears the flag still runs to its end.
void RunFrameLoop(const RenderSurfaces& surfaces, TrailExtent* trails = nullptr,
                  const SaverSettings& settings = {});
