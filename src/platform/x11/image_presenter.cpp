/*
 * Fills in a Presentation whose drawing surface is either the X image itself or a shadow buffer
 * beside it. The attach step picks one from the image's layout, and the table of three functions
 * then works on the state behind the opaque pointer. A present converts the given rectangles only
 * when a shadow exists, then sends them; release ends the image and its state together.
 */
#include "platform/x11/image_presenter.h"

#include <cstdint>
#include <vector>

#include "platform/x11/window_image.h"
#include "platform/x11/window_state.h"

namespace {

// What the presenter's pointer stands for here.
struct ImageState {
    X11WindowImage* image = nullptr;    // owned
    std::vector<std::uint32_t> shadow;  // our pixels, where the image's layout differs
};

ImageState* StateOf(PresenterState* state) {
    return reinterpret_cast<ImageState*>(state);
}

bool Writable(PresenterState* presenter) {
    return X11WindowImageWritable(*StateOf(presenter)->image);
}

void Present(PresenterState* presenter, const Surface& pixels, const PixelRect* rects, int count) {
    ImageState* state = StateOf(presenter);
    // An empty shadow means the surface already drew into the image, so there is nothing to
    // convert.
    if (!state->shadow.empty()) {
        const ImagePixels image = PixelsOf(*state->image);
        for (int i = 0; i < count; ++i) {
            ConvertRect(pixels, rects[i], image.layout, image.pixels, image.pitch);
        }
    }
    PutX11WindowImage(*state->image, rects, count);
}

void Release(PresenterState* presenter) {
    ImageState* state = StateOf(presenter);
    DestroyX11WindowImage(state->image);
    delete state;
}

const Presenter kImagePresenter = {Writable, Present, Release};

}  // namespace

bool AttachX11Image(const X11Window& window, int width, int height, Presentation& presentation) {
    X11WindowImage* image = CreateX11WindowImage(window.display, window.window, width, height);
    if (image == nullptr) {
        return false;
    }
    auto* state = new ImageState;
    state->image = image;
    const ImagePixels pixels = PixelsOf(*image);
    presentation = {
        &kImagePresenter, reinterpret_cast<PresenterState*>(state), nullptr, width, height, width};
    if (IsOurLayout(pixels.layout)) {
        presentation.pixels = reinterpret_cast<std::uint32_t*>(pixels.pixels);
        // The image's pitch is in bytes, the presentation's in 32-bit pixels: 2560 bytes a row
        // make 640.
        presentation.pitch = pixels.pitch / 4;
    } else {
        state->shadow.assign(static_cast<std::size_t>(width) * height, 0u);
        presentation.pixels = state->shadow.data();
    }
    return true;
}
