#include "platform/sdl/surface_presenter.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/gdi/tile_map.h"

namespace {

// What the presenter's pointer stands for here.
struct SurfaceState {
    SDL_Window* window = nullptr;
    SDL_Surface* shown = nullptr;       // SDL's, until SDL says the window's size changed
    std::vector<std::uint32_t> shadow;  // our pixels, where the surface's format differs
    // Sized once, reused every present: the rectangles as SDL takes them.
    std::vector<SDL_Rect> rects;
};

SurfaceState* StateOf(PresenterState* state) {
    return reinterpret_cast<SurfaceState*>(state);
}

bool IsXrgb(std::uint32_t format) {
    return format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
}

bool Writable(PresenterState* /*state*/) {
    return true;  // SDL copies the pixels as it presents them
}

void Present(PresenterState* presenter, const Surface& pixels, const PixelRect* rects, int count) {
    SurfaceState* state = StateOf(presenter);
    for (int i = 0; i < count; ++i) {
        const PixelRect& r = rects[i];
        state->rects[i] = {r.left, r.top, r.right - r.left, r.bottom - r.top};
    }
    if (!state->shadow.empty()) {
        // Converts the rectangles of our shadow into the surface's format.
        SDL_Surface* shown = state->shown;
        const int bytesPerPixel = SDL_BYTESPERPIXEL(shown->format->format);
        for (int i = 0; i < count; ++i) {
            const SDL_Rect& r = state->rects[i];
            std::uint8_t* target = static_cast<std::uint8_t*>(shown->pixels) +
                                   static_cast<std::ptrdiff_t>(r.y) * shown->pitch +
                                   static_cast<std::ptrdiff_t>(r.x) * bytesPerPixel;
            SDL_ConvertPixels(r.w, r.h, SDL_PIXELFORMAT_RGB888, PixelAt(pixels, r.x, r.y),
                              pixels.pitch * 4, shown->format->format, target, shown->pitch);
        }
    }
    SDL_UpdateWindowSurfaceRects(state->window, state->rects.data(), count);
}

void Release(PresenterState* presenter) {
    delete StateOf(presenter);
}

const Presenter kSurfacePresenter = {Writable, Present, Release};

}  // namespace

bool AttachSdlSurface(SDL_Window* window, Presentation& presentation) {
    SDL_Surface* shown = SDL_GetWindowSurface(window);
    if (shown == nullptr || SDL_ISPIXELFORMAT_INDEXED(shown->format->format)) {
        return false;
    }
    // A new window surface holds whatever its memory held: black, as
    // everything of the window outside the program's picture must be (a
    // window grown past the size the program drew at).
    SDL_FillRect(shown, nullptr, 0);
    auto* state = new SurfaceState;
    state->window = window;
    state->shown = shown;
    // One rectangle per run of tiles at the most, and one for a whole present.
    state->rects.resize(std::max<std::size_t>(MostCopiedRects(shown->w, shown->h), 1));
    presentation = {
        &kSurfacePresenter, reinterpret_cast<PresenterState*>(state), nullptr, shown->w, shown->h,
        shown->pitch / 4};
    if (IsXrgb(shown->format->format)) {
        presentation.pixels = static_cast<std::uint32_t*>(shown->pixels);
    } else {
        state->shadow.assign(static_cast<std::size_t>(shown->w) * shown->h, 0u);
        presentation.pixels = state->shadow.data();
        presentation.pitch = shown->w;
    }
    return true;
}
