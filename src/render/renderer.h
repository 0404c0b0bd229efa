// The trail renderer: composes every frame off screen on a back buffer that is
// never cleared, fading what is there so each disc leaves a trail, and copies
// the finished frame to the window.
#pragma once

#include <cstdint>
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
    // A saver's back buffer's pixels where the fade leaves a floor
    // (Windows), 0x00RRGGBB row by row from the top, which it takes on to
    // black itself; else null.
    std::uint32_t* backPixels;
};

// Each frame moves every channel 35/255 of the way towards black.
inline constexpr BLENDFUNCTION fadeBlend = {AC_SRC_OVER, 0, 35, 0};

// Whether the fade leaves a floor: GDI's rounds to nearest, so that the
// faintest levels of a trail never fade (levels 1..3 at the program's fade,
// up to 127 at the savers' longest trails). The screen savers, which run for
// hours, then take what settled on to black pixel by pixel (TrailExtent's
// floor); the program keeps the floor. Our layer truncates, down to black.
#if defined(_WIN32)
inline constexpr bool kFadeLeavesFloor = true;
#else
inline constexpr bool kFadeLeavesFloor = false;
#endif

// The largest caption a frame shows: what lies under it is kept aside in a
// bitmap of this size.
inline constexpr int kCaptionWidth = 256;
inline constexpr int kCaptionHeight = 48;

// A line of text a screen saver shows small in the top left corner (its frame
// rate): drawn on the back buffer after the discs, copied to the window with
// the frame, then the back buffer's pixels under it put back, so that it
// never joins the trails.
struct FrameCaption {
    const wchar_t* text;
    int length;
    HDC keepDC;      // a memory context of kCaptionWidth x kCaptionHeight
    PixelBox shown;  // where the window shows the last caption (empty: nowhere)
};

// How the screen savers' frames look, as their settings choose: the fade's
// alpha (the trails' length), the discs' size against the program's and a
// caption. The defaults are the program's look.
struct FrameLook {
    BYTE fadeAlpha = fadeBlend.SourceConstantAlpha;
    double discScale = 1.0;
    FrameCaption* caption = nullptr;
};

// Made once at start-up, never released by the program; a screen saver's
// window that its owner resizes gets new ones of the new size, and the old
// ones give back everything they held, the window's context included.
RenderSurfaces CreateRenderSurfaces(HWND window, int width, int height);
// The same for a screen saver: on Windows its back buffer is a bitmap of 32
// bits a pixel whose pixels it reaches (backPixels), to take GDI's floor on
// to black; the program's stays the window's compatible bitmap.
RenderSurfaces CreateSaverSurfaces(HWND window, int width, int height);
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
