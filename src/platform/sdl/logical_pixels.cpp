#include "platform/sdl/logical_pixels.h"

#include <SDL.h>

#include "platform/sdl/native_windows.h"

int PixelsPerLogicalPixel() {
    if (!OnWayland()) {
        return 1;
    }
    // SDL's desktop mode of an output is its logical size; its first, largest
    // mode the output's own, in real pixels.
    SDL_DisplayMode logical;
    SDL_DisplayMode real;
    if (SDL_GetDesktopDisplayMode(0, &logical) != 0 || SDL_GetDisplayMode(0, 0, &real) != 0 ||
        logical.w <= 0 || logical.h <= 0) {
        return 1;
    }
    const int scale = real.w / logical.w;
    const bool whole = scale >= 1 && real.w == scale * logical.w && real.h == scale * logical.h;
    return whole ? scale : 1;
}
