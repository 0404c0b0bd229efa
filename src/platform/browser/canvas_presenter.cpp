#include "platform/browser/canvas_presenter.h"

#include <cstdint>
#include <new>
#include <vector>

#include "platform/browser/page_calls.h"

namespace {

// What the presenter's pointer stands for here: both sets of pixels, made
// once per size, so that no present allocates.
struct CanvasState {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> xrgb;  // what the window's surface draws into
    std::vector<std::uint32_t> rgba;  // the canvas's bytes: R, G, B, A in memory
};

CanvasState* StateOf(PresenterState* state) {
    return reinterpret_cast<CanvasState*>(state);
}

// 0x00RRGGBB as a little-endian word holds B, G, R, X; the canvas wants R,
// G, B and an opaque alpha.
std::uint32_t CanvasPixel(std::uint32_t xrgb) {
    return 0xFF000000u | ((xrgb >> 16) & 0xFFu) | (xrgb & 0xFF00u) | ((xrgb & 0xFFu) << 16);
}

bool Writable(PresenterState* /*state*/) {
    return true;  // the canvas takes a copy as the pixels are put on it
}

void Present(PresenterState* presenter, const Surface& /*pixels*/, const PixelRect* rects,
             int count) {
    CanvasState* state = StateOf(presenter);
    for (int i = 0; i < count; ++i) {
        const PixelRect& r = rects[i];
        for (int y = r.top; y < r.bottom; ++y) {
            const std::size_t row = static_cast<std::size_t>(y) * state->width;
            for (int x = r.left; x < r.right; ++x) {
                state->rgba[row + x] = CanvasPixel(state->xrgb[row + x]);
            }
        }
        PagePut(state->rgba.data(), state->width, state->height, r.left, r.top, r.right - r.left,
                r.bottom - r.top);
    }
}

void Release(PresenterState* presenter) {
    delete StateOf(presenter);
}

const Presenter kCanvasPresenter = {Writable, Present, Release};

}  // namespace

bool AttachCanvas(int width, int height, Presentation& presentation) {
    if (width <= 0 || height <= 0) {
        return false;
    }
    auto* state = new (std::nothrow) CanvasState;
    if (state == nullptr) {
        return false;
    }
    state->width = width;
    state->height = height;
    const std::size_t pixels = static_cast<std::size_t>(width) * height;
    // Black, as everything of the window outside the program's picture is.
    state->xrgb.assign(pixels, 0u);
    state->rgba.assign(pixels, CanvasPixel(0u));
    presentation = {&kCanvasPresenter,
                    reinterpret_cast<PresenterState*>(state),
                    state->xrgb.data(),
                    width,
                    height,
                    width};
    return true;
}
