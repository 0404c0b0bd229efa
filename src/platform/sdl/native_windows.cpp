/*
 * Each handle lookup goes through one query that must match the wanted subsystem before the union
 * in SDL's answer is read.
 */
#include "platform/sdl/native_windows.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstring>

namespace {

bool InfoOf(SDL_Window* sdl, SDL_SYSWM_TYPE subsystem, SDL_SysWMinfo& info) {
    // SDL checks this version before filling the rest, so it must be set first.
    SDL_VERSION(&info.version);
    return sdl != nullptr && SDL_GetWindowWMInfo(sdl, &info) && info.subsystem == subsystem;
}

}  // namespace

XWindowOf XWindowOfSdl(SDL_Window* sdl) {
    SDL_SysWMinfo info;
    if (!InfoOf(sdl, SDL_SYSWM_X11, info)) {
        return {};
    }
    return {info.info.x11.display, info.info.x11.window};
}

WaylandWindowOf WaylandWindowOfSdl(SDL_Window* sdl) {
    SDL_SysWMinfo info;
    if (!InfoOf(sdl, SDL_SYSWM_WAYLAND, info)) {
        return {};
    }
    return {info.info.wl.display, info.info.wl.surface, info.info.wl.xdg_toplevel};
}

bool OnWayland() {
    const char* driver = SDL_GetCurrentVideoDriver();
    // The name is null until SDL's video is started, which counts as not Wayland.
    return driver != nullptr && std::strcmp(driver, "wayland") == 0;
}
