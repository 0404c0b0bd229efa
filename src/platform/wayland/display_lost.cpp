#include "platform/wayland/display_lost.h"

#include <wayland-client.h>

#include "platform/window/display_driver.h"

void EndIfWaylandDisplayIsLost(wl_display* display) {
    if (display != nullptr && wl_display_get_error(display) != 0) {
        EndWithDisplayLost();
    }
}
