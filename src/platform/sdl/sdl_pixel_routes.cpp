// Which route a window's pixels take to the screen, screen by screen.
//  - On X, every TrueColor or DirectColor visual: an X image of ours
//    (x11/image_presenter.h). SDL's window surface is never made on X: it
//    would cost a round trip to the server every frame.
//  - On Wayland, wl_shm buffers of ours (wayland/buffers_presenter.h). SDL
//    makes no surface or renderer for the window: its streaming texture
//    would upload the whole screen every frame.
//  - Elsewhere (offscreen), and where our own presentation could not be had
//    (another connection to the X server refused, say), SDL's window surface
//    (surface_presenter.h).
//  - Anything else (an 8-bit palette screen): no route, and the window cannot
//    be made rather than stay black.
#include <SDL.h>
#include <SDL_syswm.h>

#include "platform/sdl/logical_pixels.h"
#include "platform/sdl/native_windows.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sdl/surface_presenter.h"
#include "platform/wayland/buffers_presenter.h"
#include "platform/x11/image_presenter.h"

namespace {

SDL_SYSWM_TYPE WindowSystemOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    return SDL_GetWindowWMInfo(window, &info) ? info.subsystem : SDL_SYSWM_UNKNOWN;
}

bool AttachXImage(DisplayWindow* window, Presentation& presentation) {
    if (window->x11 == nullptr) {
        return false;
    }
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window->sdl, &width, &height);
    return AttachX11Image(*window->x11, width, height, presentation);
}

// The buffers have the window's real pixels, which the compositor shows at
// `scale` to a logical pixel.
bool AttachBuffers(DisplayWindow* window, Presentation& presentation) {
    const int scale = PixelsPerLogicalPixel();
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window->sdl, &width, &height);
    return AttachWaylandBuffers(WaylandWindowOfSdl(window->sdl), width * scale, height * scale,
                                scale, presentation);
}

}  // namespace

bool AttachSdlPixels(DisplayWindow* window, Presentation& presentation) {
    switch (WindowSystemOf(window->sdl)) {
        case SDL_SYSWM_X11:
            return AttachXImage(window, presentation) ||
                   AttachSdlSurface(window->sdl, presentation);
        case SDL_SYSWM_WAYLAND:
            return AttachBuffers(window, presentation) ||
                   AttachSdlSurface(window->sdl, presentation);
        default:
            return AttachSdlSurface(window->sdl, presentation);
    }
}
