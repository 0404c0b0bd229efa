// A window's surface and its presentation: which route each screen takes.
//  - XRGB window surface (24-bit X screens, 32-bit ones, offscreen, Wayland's
//    texture): we draw straight into SDL's surface.
//  - Another format SDL's window surface has (16- and 15-bit X screens):
//    our pixels in a shadow, converted by SDL_ConvertPixels at present.
//  - A 30-bit X screen, for which SDL has no window surface: our pixels in a
//    shadow, converted by SDL_ConvertPixels into an X image of the window.
//  - Anything else (an 8-bit palette screen): no route, and the window cannot
//    be made rather than stay black.
#include <SDL.h>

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
        case PixelRoute::XImage: {
            int width = 0;
            int height = 0;
            SDL_GetWindowSize(window->sdl, &width, &height);
            return width == output.width && height == output.height;
        }
    }
    return false;
}

void AttachShadow(HWND window, int width, int height) {
    window->output.converted.assign(static_cast<std::size_t>(width) * height, 0u);
    AttachPixels(window->surface, window->output.converted.data(), width, height, width, false);
}

// Takes the route the screen allows now; false when there is none.
bool Attach(HWND window) {
    DetachWindowPixels(window);
    WindowPixels& output = window->output;
    SDL_Surface* shown = SDL_GetWindowSurface(window->sdl);
    if (shown != nullptr && !SDL_ISPIXELFORMAT_INDEXED(shown->format->format)) {
        // A new window surface holds whatever its memory held: black, as
        // everything of the window outside the program's picture must be
        // (a window grown past the size the program drew at).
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
    } else {
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(window->sdl, &width, &height);
        output.image = CreateX11WindowImage(window->sdl, width, height);
        if (output.image == nullptr) {
            return false;
        }
        output.route = PixelRoute::XImage;
        output.width = width;
        output.height = height;
        AttachShadow(window, width, height);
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
        case PixelRoute::XImage: {
            const ImagePixels image = PixelsOf(*output.image);
            ConvertRects(window->surface, image.pixels, image.pitch, image.format, rects, count);
            PutX11WindowImage(*output.image, rects, count);
            return;
        }
    }
}

void DetachWindowPixels(HWND window) {
    DestroyX11WindowImage(window->output.image);
    window->output = WindowPixels{};
    window->surface = Surface{};
}
