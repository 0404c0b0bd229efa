// A window's pixels on Wayland, presented through wl_shm buffers of ours
// (window_buffers.h), which take turns: our pixels are kept in a shadow and
// each present copies what changed into a free buffer.
#pragma once

#include "platform/wayland/window_handles.h"
#include "platform/window/display_driver.h"

// Attaches the window's pixels, width x height real pixels shown at `scale`
// to a logical pixel; false where the compositor shares no memory.
bool AttachWaylandBuffers(const WaylandWindowOf& wayland, int width, int height, int scale,
                          Presentation& presentation);
