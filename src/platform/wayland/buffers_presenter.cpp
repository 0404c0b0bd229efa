/*
 * Plugs the Wayland window buffers into the Presenter function table. AttachWaylandBuffers puts
 * the buffers and a shadow image in one heap-allocated BuffersState and hands it out as an opaque
 * PresenterState pointer. Writable, Present and Release cast that pointer back, so they work only
 * on a state made here.
 */
#include "platform/wayland/buffers_presenter.h"

#include <cstdint>
#include <vector>

#include "platform/wayland/window_buffers.h"

namespace {

// What the presenter's pointer stands for here.
struct BuffersState {
    WaylandWindowBuffers* buffers = nullptr;  // owned
    std::vector<std::uint32_t> shadow;        // our pixels, copied from at each present
};

BuffersState* StateOf(PresenterState* state) {
    return reinterpret_cast<BuffersState*>(state);
}

bool Writable(PresenterState* presenter) {
    return WaylandWindowBuffersReady(*StateOf(presenter)->buffers);
}

void Present(PresenterState* presenter, const Surface& pixels, const PixelRect* rects, int count) {
    PresentWaylandWindowBuffers(*StateOf(presenter)->buffers, pixels, rects, count);
}

void Release(PresenterState* presenter) {
    BuffersState* state = StateOf(presenter);
    // The buffers go first, since the state holds the pointer to them; after Release the shadow's
    // pixels are gone too.
    DestroyWaylandWindowBuffers(state->buffers);
    delete state;
}

const Presenter kBuffersPresenter = {Writable, Present, Release};

}  // namespace

bool AttachWaylandBuffers(const WaylandWindowOf& wayland, int width, int height, int scale,
                          Presentation& presentation) {
    WaylandWindowBuffers* buffers = CreateWaylandWindowBuffers(wayland, width, height, scale);
    if (buffers == nullptr) {
        return false;
    }
    auto* state = new BuffersState;
    state->buffers = buffers;
    // Sized once and not resized later: presentation keeps the raw data pointer, which a
    // reallocation would leave dangling.
    state->shadow.assign(static_cast<std::size_t>(width) * height, 0u);
    presentation = {&kBuffersPresenter,
                    reinterpret_cast<PresenterState*>(state),
                    state->shadow.data(),
                    width,
                    height,
                    width};
    return true;
}
