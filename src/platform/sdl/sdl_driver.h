// The SDL backend's tables: windows, events, the pause and the display over
// SDL2, with our own presentation on X and Wayland. What it does not do: no
// renderer, no GL, no text input, no window surface of SDL's on X or
// Wayland, and nothing of a window of another program but on SDL's X11
// driver.
#pragma once

#include "platform/window/display_driver.h"

extern const DisplayDriver kSdlDisplayDriver;
