/*
 * Requests full screen through xdg-shell, doing nothing without a toplevel.
 */
#include "platform/wayland/full_screen.h"

#include <wayland-client.h>

#include "xdg-shell-client-protocol.h"

void GoFullScreenWhereTheUserIs(const WaylandWindowOf& wayland) {
    if (wayland.toplevel == nullptr) {
        return;
    }
    // No output named: the compositor's choice.
    xdg_toplevel_set_fullscreen(wayland.toplevel, nullptr);
    // The request sits in the client's buffer until flushed.
    wl_display_flush(wayland.display);
}
