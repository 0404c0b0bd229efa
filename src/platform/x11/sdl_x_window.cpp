/*
 * Asks SDL for a window's native handles and writes the class hint through them, a null display
 * meaning there is nothing to do.
 */
#include "platform/x11/sdl_x_window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xutil.h>

XWindowOf XWindowOfSdl(SDL_Window* sdl) {
    SDL_SysWMinfo info;
    // SDL checks this version before it fills in the rest, so it must be set first.
    SDL_VERSION(&info.version);
    if (sdl == nullptr || !SDL_GetWindowWMInfo(sdl, &info) || info.subsystem != SDL_SYSWM_X11) {
        return {};
    }
    return {info.info.x11.display, info.info.x11.window};
}

void SetX11Class(SDL_Window* sdl, const std::string& className) {
    const XWindowOf x = XWindowOfSdl(sdl);
    if (x.display == nullptr) {
        return;
    }
    XClassHint hint;
    // The hint's fields are non-const, but XSetClassHint only reads the strings.
    hint.res_name = const_cast<char*>(className.c_str());
    hint.res_class = const_cast<char*>(className.c_str());
    XSetClassHint(x.display, x.window, &hint);
}
