/*
 * Ends the process once the compositor connection has failed.
 */
#include "platform/wayland/display_lost.h"

#include <poll.h>
#include <wayland-client.h>

#include "platform/window/display_driver.h"

namespace {

bool HungUp(wl_display* display) {
    // No events are requested because poll reports POLLHUP and POLLERR regardless; the zero
    // timeout keeps it from blocking.
    pollfd connection{wl_display_get_fd(display), 0, 0};
    return poll(&connection, 1, 0) > 0 && (connection.revents & (POLLHUP | POLLERR)) != 0;
}

}  // namespace

void EndIfWaylandDisplayIsLost(wl_display* display) {
    if (display != nullptr && (wl_display_get_error(display) != 0 || HungUp(display))) {
        EndWithDisplayLost();
    }
}
