// A full-screen window on Wayland, on the output the compositor chooses. A
// Wayland client cannot take the keyboard, and SDL's full screen names an
// output (its first): with two outputs and the user at the other, the window
// came up where nobody was and without the keys. Asked for full screen with
// no output named, the compositor puts it where the user is and gives it the
// keyboard, so Escape works at once.
#pragma once

#include "platform/wayland/window_handles.h"

// Asks the compositor to show the (shown) window full screen on the output
// of its choice.
void GoFullScreenWhereTheUserIs(const WaylandWindowOf& wayland);
