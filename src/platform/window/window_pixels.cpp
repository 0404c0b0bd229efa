// A window's surface and its presentation: which route each screen takes.
//  - On X, every TrueColor or DirectColor visual: an X image of ours
//    (x11/window_image.h). Where its layout is our XRGB (24- and 32-bit
//    screens in RGB order) we draw straight into it; otherwise (BGR, 16, 15
//    and 30 bits) our pixels are kept in a shadow and the rows a present
//    shows are converted into the image. SDL's window surface is never made
//    on X: it would cost a round trip to the server every frame.
//  - On Wayland, wl_shm buffers of ours (wayland/window_buffers.h), which
//    take turns; our pixels are kept in a shadow and each present copies
//    what changed into a free buffer. SDL makes no surface or renderer for
//    the window: its streaming texture would upload the whole screen every
//    frame.
//  - Elsewhere (offscreen), SDL's window surface: XRGB, drawn into straight;
//    another format, a shadow converted by SDL_ConvertPixels at present.
//  - Anything else (an 8-bit palette screen): no route, and the window cannot
//    be made rather than stay black.
#include <SDL.h>
#include <SDL_syswm.h>

#include "platform/wayland/output_scale.h"
#include "platform/wayland/window_buffers.h"
#include "platform/window/presentation.h"
#include "platform/window/window_record.h"
#include "platform/x11/window_image.h"

namespace {

bool IsXrgb(std::uint32_t format) {
    return format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
}

// Whether the window still shows what its route was attached to.
bool StillAttached(HWND window) {
    const WindowPixels& output = window->output;
    if (window->surface.pixels == nullptr) {
        return false;  // let go of
    }
    switch (output.route) {
        case PixelRoute::Unattached:
            return false;
        case PixelRoute::Direct:
        case PixelRoute::Converted: {
            const SDL_Surface* shown = SDL_GetWindowSurface(window->sdl);
            return shown != nullptr && shown == output.sdlSurface &&
                   shown->pixels == output.shownPixels && shown->w == output.width &&
                   shown->h == output.height;
        }
        case PixelRoute::XImage:
        case PixelRoute::XImageConverted:
        case PixelRoute::WaylandBuffers: {
            int width = 0;
            int height = 0;
            SDL_GetWindowSize(window->sdl, &width, &height);
            width *= PixelsPerLogicalPixel();
            height *= PixelsPerLogicalPixel();
            return width == output.width && height == output.height;
        }
    }
    return false;
}

void AttachShadow(HWND window, int width, int height) {
    window->output.converted.assign(static_cast<std::size_t>(width) * height, 0u);
    AttachPixels(window->surface, window->output.converted.data(), width, height, width, false);
}

// The X image route, where the window is on X and its visual one we can fill.
bool AttachXImage(HWND window) {
    WindowPixels& output = window->output;
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window->sdl, &width, &height);
    output.image = CreateX11WindowImage(window->sdl, width, height);
    if (output.image == nullptr) {
        return false;
    }
    output.width = width;
    output.height = height;
    const ImagePixels image = PixelsOf(*output.image);
    if (IsOurLayout(image.layout)) {
        output.route = PixelRoute::XImage;
        AttachPixels(window->surface, reinterpret_cast<std::uint32_t*>(image.pixels), width,
                     height, image.pitch / 4, false);
    } else {
        output.route = PixelRoute::XImageConverted;
        AttachShadow(window, width, height);
    }
    return true;
}

// The Wayland route, where the window is on Wayland and the compositor shares memory.
bool AttachWaylandBuffers(HWND window) {
    WindowPixels& output = window->output;
    // The buffers have the window's real pixels, which the compositor shows
    // at `scale` to a logical pixel.
    const int scale = PixelsPerLogicalPixel();
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window->sdl, &width, &height);
    width *= scale;
    height *= scale;
    output.buffers = CreateWaylandWindowBuffers(window->sdl, width, height, scale);
    if (output.buffers == nullptr) {
        return false;
    }
    output.route = PixelRoute::WaylandBuffers;
    output.width = width;
    output.height = height;
    AttachShadow(window, width, height);
    return true;
}

// SDL's window surface, where the window is neither on X nor on Wayland, or
// where our own presentation could not be had.
bool AttachSdlSurface(HWND window) {
    WindowPixels& output = window->output;
    SDL_Surface* shown = SDL_GetWindowSurface(window->sdl);
    if (shown == nullptr || SDL_ISPIXELFORMAT_INDEXED(shown->format->format)) {
        return false;
    }
    // A new window surface holds whatever its memory held: black, as
    // everything of the window outside the program's picture must be (a
    // window grown past the size the program drew at).
    SDL_FillRect(shown, nullptr, 0);
    output.sdlSurface = shown;
    output.shownPixels = shown->pixels;
    output.width = shown->w;
    output.height = shown->h;
    if (IsXrgb(shown->format->format)) {
        output.route = PixelRoute::Direct;
        AttachPixels(window->surface, static_cast<std::uint32_t*>(shown->pixels), shown->w,
                     shown->h, shown->pitch / 4, false);
    } else {
        output.route = PixelRoute::Converted;
        AttachShadow(window, shown->w, shown->h);
    }
    return true;
}

SDL_SYSWM_TYPE WindowSystemOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    return SDL_GetWindowWMInfo(window, &info) ? info.subsystem : SDL_SYSWM_UNKNOWN;
}

// Takes the route the screen allows now; false when there is none.
bool Attach(HWND window) {
    DetachWindowPixels(window);
    bool attached = false;
    // Where our own presentation cannot be had (another connection to the
    // X server refused, say), SDL's window surface still shows the pixels.
    switch (WindowSystemOf(window->sdl)) {
        case SDL_SYSWM_X11:
            attached = AttachXImage(window) || AttachSdlSurface(window);
            break;
        case SDL_SYSWM_WAYLAND:
            attached = AttachWaylandBuffers(window) || AttachSdlSurface(window);
            break;
        default:
            attached = AttachSdlSurface(window);
            break;
    }
    if (!attached) {
        return false;
    }
    // One rectangle per run of tiles at the most: no present ever allocates.
    const std::size_t tiles = static_cast<std::size_t>(window->surface.changes.tilesAcross) *
                              window->surface.changes.tilesDown;
    window->copiedRects.resize(tiles);
    window->presentRects.resize(tiles);
    NeedWholeCopy(window);
    return true;
}

// Converts the rectangles of our shadow into pixels of another format.
void ConvertRects(const Surface& from, std::uint8_t* to, int toPitch, std::uint32_t toFormat,
                  const SDL_Rect* rects, int count) {
    const int bytesPerPixel = SDL_BYTESPERPIXEL(toFormat);
    for (int i = 0; i < count; ++i) {
        const SDL_Rect& r = rects[i];
        const std::uint32_t* source =
            from.pixels + static_cast<std::ptrdiff_t>(r.y) * from.pitch + r.x;
        std::uint8_t* target = to + static_cast<std::ptrdiff_t>(r.y) * toPitch +
                               static_cast<std::ptrdiff_t>(r.x) * bytesPerPixel;
        SDL_ConvertPixels(r.w, r.h, SDL_PIXELFORMAT_RGB888, source, from.pitch * 4, toFormat,
                          target, toPitch);
    }
}

// Converts the rectangles into the window's X image where its layout is not
// ours, and puts them.
void PresentXImage(HWND window, const SDL_Rect* rects, int count) {
    WindowPixels& output = window->output;
    if (output.route == PixelRoute::XImageConverted) {
        const ImagePixels image = PixelsOf(*output.image);
        for (int i = 0; i < count; ++i) {
            const SDL_Rect& r = rects[i];
            ConvertRect(window->surface, {r.x, r.y, r.x + r.w, r.y + r.h}, image.layout,
                        image.pixels, image.pitch);
        }
    }
    PutX11WindowImage(*output.image, rects, count);
}

// Our own routes, the X image and the Wayland buffers. Where the server or
// the compositor has not finished with the last frame, nothing goes now, and
// the next present that can go sends the whole window in place of its
// rectangles.
void PresentOwnPixels(HWND window, const SDL_Rect* rects, int count) {
    WindowPixels& output = window->output;
    if (!WindowPixelsWritable(window)) {
        output.owesWholePut = true;
        return;
    }
    const SDL_Rect whole = {0, 0, output.width, output.height};
    if (output.owesWholePut) {
        output.owesWholePut = false;
        rects = &whole;
        count = 1;
    }
    if (output.route == PixelRoute::WaylandBuffers) {
        PresentWaylandWindowBuffers(*output.buffers, window->surface, rects, count);
    } else {
        PresentXImage(window, rects, count);
    }
}

}  // namespace

Surface* WindowSurface(HWND window) {
    if (!StillAttached(window) && !Attach(window)) {
        return nullptr;
    }
    return &window->surface;
}

void PresentWindow(HWND window, const SDL_Rect* rects, int count) {
    if (!window->alive || count == 0) {
        return;
    }
    if (!StillAttached(window)) {
        // SDL replaced the window's surface since these pixels were drawn:
        // they are gone, and the next copy to the window is a whole one.
        Attach(window);
        return;
    }
    WindowPixels& output = window->output;
    switch (output.route) {
        case PixelRoute::Unattached:
            return;
        case PixelRoute::Direct:
            SDL_UpdateWindowSurfaceRects(window->sdl, rects, count);
            return;
        case PixelRoute::Converted: {
            SDL_Surface* shown = SDL_GetWindowSurface(window->sdl);
            ConvertRects(window->surface, static_cast<std::uint8_t*>(shown->pixels), shown->pitch,
                         shown->format->format, rects, count);
            SDL_UpdateWindowSurfaceRects(window->sdl, rects, count);
            return;
        }
        case PixelRoute::XImage:
        case PixelRoute::XImageConverted:
        case PixelRoute::WaylandBuffers:
            PresentOwnPixels(window, rects, count);
            return;
    }
}

bool WindowPixelsWritable(HWND window) {
    WindowPixels& output = window->output;
    if (output.image != nullptr) {
        return X11WindowImageWritable(*output.image);
    }
    return output.buffers == nullptr || WaylandWindowBuffersReady(*output.buffers);
}

void DetachWindowPixels(HWND window) {
    DestroyX11WindowImage(window->output.image);
    DestroyWaylandWindowBuffers(window->output.buffers);
    window->output = WindowPixels{};
    window->surface = Surface{};
}
