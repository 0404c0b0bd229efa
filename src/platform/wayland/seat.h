// Whether the Wayland compositor that WAYLAND_DISPLAY names offers a seat
// (a keyboard, a pointer). SDL's Wayland driver crashes in its start-up on a
// compositor without one, and without one Escape could not reach the
// program anyway.
#pragma once

// False only when the compositor answers and has no seat; true when it has
// one or cannot be reached (SDL then fails to open it on its own).
bool WaylandOffersASeat();
