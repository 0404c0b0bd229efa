// The pixels of a Wayland window, presented by us rather than by SDL: SDL's
// own route uploads a whole streaming texture and presents it every frame,
// whatever changed, so a frame would cost what the screen costs. Here the
// window is cut into panes of about 512 pixels, each a surface of ours over
// the window's (SDL damages the whole of its own surface every frame), on
// which two wl_shm buffers of the layer's own take turns; each frame commits
// only the panes it changed, and damages in them only the rectangles that
// changed (wl_surface_damage_buffer). Panes, because weston repaints the box
// around a subsurface's damage, which for trails far apart is most of the
// screen.
//
// A buffer is written only once the compositor has released it, and a frame
// goes only once the compositor has taken the last one (its frame callback
// came back): until then the pass goes on without waiting, and what it
// changed waits in the map of changes for a later frame. Releases and frame
// callbacks come in on an event queue of the layer's own, so SDL's pump
// neither sees nor drops them.
#pragma once

#include <cstdint>

#include "platform/gdi/surface.h"
#include "platform/wayland/window_handles.h"

struct WaylandWindowBuffers;

// Buffers for the window's surface of width x height pixels, shown at
// `scale` pixels a logical pixel; nullptr where the compositor offers no
// shared memory.
WaylandWindowBuffers* CreateWaylandWindowBuffers(const WaylandWindowOf& wayland, int width,
                                                 int height, int scale);
void DestroyWaylandWindowBuffers(WaylandWindowBuffers* buffers);

// Whether a frame may go now: a buffer is free and the compositor took the
// last frame. Takes in what the compositor sent, without waiting for it.
bool WaylandWindowBuffersReady(WaylandWindowBuffers& buffers);

// Shows those rectangles of `pixels` (the window's XRGB pixels, as large as
// the buffers) on the window, in a free buffer.
void PresentWaylandWindowBuffers(WaylandWindowBuffers& buffers, const Surface& pixels,
                                 const PixelRect* rects, int count);
