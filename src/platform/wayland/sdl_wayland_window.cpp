/*
 * Reads Wayland objects out of SDL's window information, giving nulls when there are none.
 */
#include "platform/wayland/sdl_wayland_window.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstring>

WaylandWindowOf WaylandWindowOfSdl(SDL_Window* sdl) {
    SDL_SysWMinfo info;
    // SDL checks this version before filling the structure, so it must be set first.
    SDL_VERSION(&info.version);
    if (sdl == nullptr || !SDL_GetWindowWMInfo(sdl, &info) ||
        info.subsystem != SDL_SYSWM_WAYLAND) {
        return {};
    }
    return {info.info.wl.display, info.info.wl.surface, info.info.wl.xdg_toplevel};
}

bool OnWayland() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::strcmp(driver, "wayland") == 0;
}
