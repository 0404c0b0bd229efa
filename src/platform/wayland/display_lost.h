// The Wayland compositor going away under the program. SDL turns a broken
// connection into the same quit as a signal, and the connection's own error
// tells them apart; but SDL's pump would first dispatch what the compositor
// sent on its way out (its outputs taken away, say), for windows whose
// compositor is gone, and nothing of SDL's is to touch the connection once it
// broke. So the connection is looked at before SDL's pump and before the
// calls of SDL's that talk to the compositor.
#pragma once

struct wl_display;

// Ends the process as a lost display does (EndWithDisplayLost) if the
// connection broke: libwayland noted an error on it, or the compositor hung
// up, which libwayland notes only once it reads what is left. A quit asked
// for (a signal, the session) returns, and so does a null display (not on
// Wayland).
void EndIfWaylandDisplayIsLost(wl_display* display);
