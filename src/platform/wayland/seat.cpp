/*
 * Asks the compositor over a short-lived connection of its own whether it announces a seat. The
 * registry listener sets a flag during one round trip, and failure to get an answer counts as yes.
 */
#include "platform/wayland/seat.h"

#include <wayland-client.h>

#include <cstdint>
#include <cstring>

namespace {

void NoteGlobal(void* data, wl_registry* /*registry*/, std::uint32_t /*name*/,
                const char* interface, std::uint32_t /*version*/) {
    if (std::strcmp(interface, wl_seat_interface.name) == 0) {
        *static_cast<bool*>(data) = true;
    }
}

void NoteGlobalRemoved(void* /*data*/, wl_registry* /*registry*/, std::uint32_t /*name*/) {}

const wl_registry_listener kListener = {NoteGlobal, NoteGlobalRemoved};

}  // namespace

bool WaylandOffersASeat() {
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        return true;
    }
    bool seat = false;
    wl_registry* registry = wl_display_get_registry(display);
    // The listener writes to this local flag, so the registry must be gone before the function
    // returns.
    wl_registry_add_listener(registry, &kListener, &seat);
    // One round trip: the compositor has announced all its globals by then.
    const bool answered = wl_display_roundtrip(display) >= 0;
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return seat || !answered;
}
