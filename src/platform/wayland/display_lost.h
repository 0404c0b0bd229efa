// The Wayland compositor going away under the program: SDL turns a broken
// connection into the same quit as a signal, and the connection's own error
// tells them apart.
#pragma once

struct wl_display;

// Ends the process as a lost display does (EndWithDisplayLost) if the
// connection broke; a quit asked for (a signal, the session) returns.
void EndIfWaylandDisplayIsLost(wl_display* display);
