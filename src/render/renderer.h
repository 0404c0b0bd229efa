// The trail renderer: composes every frame off screen on a back buffer that is
// never cleared, fading what is there so each disc leaves a trail, and copies
// the finished frame to the window.
#pragma once

#include <vector>

#include "platform/win32.h"
#include "render/trail_extent.h"
#include "render/view_frame.h"
#include "sim/simulation.h"

struct RenderSurfaces {
    HWND window;   // the screen window, whose context windowDC is
    HDC windowDC;  // the screen window's client area
    HDC backDC;    // the back buffer: every frame is composed here
    HDC fadeDC;    // the fade layer: black, blended over the back buffer
    int width;     // screen size, fixed at creation
    int height;
    HBITMAP backBitmap;  // the bitmaps of the two memory contexts
    HBITMAP fadeBitmap;
};

// Each frame moves every channel 35/255 of the way towards black.
inline constexpr BLENDFUNCTION fadeBlend = {AC_SRC_OVER, 0, 35, 0};

// How the screen savers' frames look, as their settings choose: the fade's
// alpha (the trails' length) and the discs' size against the program's. The
// defaults are the program's look.
struct FrameLook {
    BYTE fadeAlpha = fadeBlend.SourceConstantAlpha;
    double discScale = 1.0;
};

// Made once at start-up, never released by the program; a screen saver's
// window that its owner resizes gets new ones of the new size, and the old
// ones give back everything they held, the window's context included.
RenderSurfaces CreateRenderSurfaces(HWND window, int width, int height);
void ReleaseRenderSurfaces(const RenderSurfaces& surfaces);

// Whether every context and bitmap of them was made: a screen too large for
// the memory, or a process out of GDI handles, leaves some of them NULL.
bool RenderSurfacesMade(const RenderSurfaces& surfaces);

// Fades the back buffer, draws one disc per body, presents the frame.
void RenderFrame(const RenderSurfaces& surfaces, const std::vector<Body>& bodies,
                 const ViewFrame& view, const FrameLook& look = {});

// The screen savers' frame: the same picture on the back buffer and in the
// window as RenderFrame's, but the fade and the copy to the window cover only
// what `trails` says may still change (the whole of it while a whole copy is
// due, which this frame then makes). `trails` must have been started for the
// look's fade.
void RenderSaverFrame(const RenderSurfaces& surfaces, TrailExtent& trails,
                      const std::vector<Body>& bodies, const ViewFrame& view,
                      const FrameLook& look = {});
