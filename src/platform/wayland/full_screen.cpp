#include "platform/wayland/full_screen.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <wayland-client.h>

#include <cstdint>
#include <cstring>

namespace {

// xdg_toplevel's request set_fullscreen(output: nullable object), by its
// number in the stable xdg-shell protocol.
constexpr std::uint32_t kSetFullscreen = 11;

}  // namespace

bool OnWayland() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::strcmp(driver, "wayland") == 0;
}

void GoFullScreenWhereTheUserIs(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND ||
        info.info.wl.xdg_toplevel == nullptr) {
        return;
    }
    wl_proxy_marshal(reinterpret_cast<wl_proxy*>(info.info.wl.xdg_toplevel), kSetFullscreen,
                     static_cast<wl_output*>(nullptr));
    wl_display_flush(info.info.wl.display);
}
