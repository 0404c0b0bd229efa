#include "platform/wayland/full_screen.h"

#include <wayland-client.h>

#include <cstdint>


namespace {

// xdg_toplevel's request set_fullscreen(output: nullable object), by its
// number in the stable xdg-shell protocol.
constexpr std::uint32_t kSetFullscreen = 11;

}  // namespace

void GoFullScreenWhereTheUserIs(const WaylandWindowOf& wayland) {
    if (wayland.toplevel == nullptr) {
        return;
    }
    wl_proxy_marshal(reinterpret_cast<wl_proxy*>(wayland.toplevel), kSetFullscreen,
                     static_cast<wl_output*>(nullptr));
    wl_display_flush(wayland.display);
}
