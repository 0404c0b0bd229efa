#include "platform/wayland/window_buffers.h"

#include <SDL.h>
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "platform/gdi/surface.h"
#include "platform/wayland/sdl_wayland_window.h"

namespace {

struct ShmBuffer {
    wl_buffer* buffer = nullptr;
    std::uint32_t* pixels = nullptr;
    bool held = false;  // the compositor has it and may still read it
    // What other buffers showed since this one was last written: it lacks
    // those rectangles.
    std::vector<SDL_Rect> behind;
    int behindCount = 0;
    bool behindWhole = true;  // lacks everything: new, or too far behind
};

}  // namespace

struct WaylandWindowBuffers {
    wl_display* display = nullptr;
    wl_event_queue* queue = nullptr;   // the layer's own
    wl_surface* window = nullptr;      // SDL's surface, through a wrapper on our queue
    wl_surface* surface = nullptr;     // where the frames go: our own, or else SDL's
    wl_shm* shm = nullptr;
    wl_compositor* compositor = nullptr;
    wl_subcompositor* subcompositor = nullptr;
    wl_subsurface* subsurface = nullptr;
    wl_buffer* backdrop = nullptr;  // SDL's surface's content: black, never written
    bool backdropShown = false;
    std::uint32_t windowCommitted = 0;  // when SDL's surface was last committed, in SDL's ticks
    void* mapped = nullptr;
    std::size_t mappedBytes = 0;
    int width = 0;   // in pixels
    int height = 0;
    int scale = 1;   // pixels a logical pixel
    std::array<ShmBuffer, 2> buffers;
    wl_callback* frame = nullptr;  // the last frame's callback, until it comes back
};

namespace {

void OnGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
              std::uint32_t version) {
    auto* b = static_cast<WaylandWindowBuffers*>(data);
    if (std::strcmp(interface, wl_shm_interface.name) == 0 && b->shm == nullptr) {
        b->shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    } else if (std::strcmp(interface, wl_compositor_interface.name) == 0 &&
               b->compositor == nullptr) {
        b->compositor = static_cast<wl_compositor*>(
            // Buffer scales from version 3, damage in buffer pixels from 4.
            wl_registry_bind(registry, name, &wl_compositor_interface, std::min(version, 4u)));
    } else if (std::strcmp(interface, wl_subcompositor_interface.name) == 0 &&
               b->subcompositor == nullptr) {
        b->subcompositor = static_cast<wl_subcompositor*>(
            wl_registry_bind(registry, name, &wl_subcompositor_interface, 1));
    }
}

void OnGlobalRemoved(void* /*data*/, wl_registry* /*registry*/, std::uint32_t /*name*/) {}

const wl_registry_listener kRegistryListener = {OnGlobal, OnGlobalRemoved};

void OnRelease(void* data, wl_buffer* /*buffer*/) {
    static_cast<ShmBuffer*>(data)->held = false;
}

const wl_buffer_listener kBufferListener = {OnRelease};

void OnFrameDone(void* data, wl_callback* callback, std::uint32_t /*time*/) {
    auto* buffers = static_cast<WaylandWindowBuffers*>(data);
    wl_callback_destroy(callback);
    buffers->frame = nullptr;
}

const wl_callback_listener kFrameListener = {OnFrameDone};

// Takes in the events that have arrived for our queue, without blocking: the
// socket is read only when something is there to read.
void TakeInEvents(WaylandWindowBuffers& b) {
    while (wl_display_prepare_read_queue(b.display, b.queue) != 0) {
        wl_display_dispatch_queue_pending(b.display, b.queue);
    }
    wl_display_flush(b.display);
    pollfd ready = {wl_display_get_fd(b.display), POLLIN, 0};
    if (poll(&ready, 1, 0) > 0 && (ready.revents & POLLIN) != 0) {
        wl_display_read_events(b.display);
    } else {
        wl_display_cancel_read(b.display);
    }
    wl_display_dispatch_queue_pending(b.display, b.queue);
}

// Shared memory for both buffers, in one file of the process's own.
bool MapBuffers(WaylandWindowBuffers& b) {
    const int stride = b.width * 4;
    const std::size_t one = static_cast<std::size_t>(stride) * b.height;
    // The frames' buffers, then the backdrop, black as the file starts: its
    // pages are never written, so they take no memory here.
    b.mappedBytes = one * (b.buffers.size() + (b.subsurface != nullptr ? 1 : 0));
    const int fd = memfd_create("quorandel-frames", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, static_cast<off_t>(b.mappedBytes)) != 0) {
        if (fd >= 0) {
            close(fd);
        }
        return false;
    }
    b.mapped = mmap(nullptr, b.mappedBytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (b.mapped == MAP_FAILED) {
        b.mapped = nullptr;
        close(fd);
        return false;
    }
    wl_shm_pool* pool = wl_shm_create_pool(b.shm, fd, static_cast<std::int32_t>(b.mappedBytes));
    close(fd);  // the compositor has its own descriptor once the request went
    // One rectangle per run of tiles is the most a present sends; each
    // buffer keeps as many of what it missed.
    const std::size_t rectsMax = static_cast<std::size_t>((b.width + 15) / 16) * ((b.height + 15) / 16);
    for (std::size_t i = 0; i < b.buffers.size(); ++i) {
        ShmBuffer& buffer = b.buffers[i];
        buffer.pixels = reinterpret_cast<std::uint32_t*>(static_cast<char*>(b.mapped) + i * one);
        buffer.buffer = wl_shm_pool_create_buffer(pool, static_cast<std::int32_t>(i * one), b.width,
                                                  b.height, stride, WL_SHM_FORMAT_XRGB8888);
        wl_buffer_add_listener(buffer.buffer, &kBufferListener, &buffer);
        buffer.behind.resize(rectsMax);
    }
    if (b.subsurface != nullptr) {
        b.backdrop = wl_shm_pool_create_buffer(pool, static_cast<std::int32_t>(b.buffers.size() * one),
                                               b.width, b.height, stride, WL_SHM_FORMAT_XRGB8888);
    }
    wl_shm_pool_destroy(pool);
    return true;
}

void CopyRect(const Surface& from, std::uint32_t* to, int toPitch, const SDL_Rect& r) {
    for (int y = r.y; y < r.y + r.h; ++y) {
        std::memcpy(to + static_cast<std::ptrdiff_t>(y) * toPitch + r.x, PixelAt(from, r.x, y),
                    static_cast<std::size_t>(r.w) * sizeof(std::uint32_t));
    }
}

// The frames go on a surface of our own, placed over SDL's and taking its
// own commits (desynchronised), where the compositor allows: SDL asks for a
// frame callback on its surface and, at each, marks the whole surface
// damaged, so every frame committed there would make the compositor repaint
// the whole screen. SDL's surface holds a black buffer of the window's size
// under ours, which is opaque, and is committed seldom; our surface takes no
// input, so the pointer stays SDL's. Where the compositor has no
// subsurfaces, the frames go on SDL's surface.
void ShowFramesOnASurfaceOfOurOwn(WaylandWindowBuffers& b) {
    if (b.compositor == nullptr || b.subcompositor == nullptr) {
        b.surface = b.window;
        return;
    }
    b.surface = wl_compositor_create_surface(b.compositor);
    b.subsurface = wl_subcompositor_get_subsurface(b.subcompositor, b.surface, b.window);
    wl_subsurface_set_desync(b.subsurface);
    wl_region* nothing = wl_compositor_create_region(b.compositor);
    wl_surface_set_input_region(b.surface, nothing);
    wl_region_destroy(nothing);
    wl_region* all = wl_compositor_create_region(b.compositor);
    wl_region_add(all, 0, 0, b.width / b.scale, b.height / b.scale);
    wl_surface_set_opaque_region(b.surface, all);
    wl_region_destroy(all);
}

// SDL's surface, under ours. The window is mapped once it has content, the
// backdrop, and our frames show from then on. What SDL answers the
// compositor on its surface (a configure acknowledged: full screen, a new
// size) takes effect only with a commit of it, and SDL leaves that to the
// frames: so it is committed again once a second, each time with SDL's
// whole-surface damage, one repaint of the screen a second. Each commit
// attaches the backdrop again: weston made the window full screen only on
// a commit that attached a buffer.
void CommitWindowSurface(WaylandWindowBuffers& b) {
    constexpr std::uint32_t kWindowCommitEvery = 1000;  // milliseconds
    const std::uint32_t now = SDL_GetTicks();
    if (b.backdropShown && now - b.windowCommitted < kWindowCommitEvery) {
        return;
    }
    wl_surface_set_buffer_scale(b.window, b.scale);
    wl_surface_attach(b.window, b.backdrop, 0, 0);
    wl_surface_commit(b.window);
    b.backdropShown = true;
    b.windowCommitted = now;
}

}  // namespace

WaylandWindowBuffers* CreateWaylandWindowBuffers(SDL_Window* window, int width, int height,
                                                 int scale) {
    const WaylandWindowOf wayland = WaylandWindowOfSdl(window);
    if (wayland.display == nullptr || wayland.surface == nullptr) {
        return nullptr;
    }
    auto* b = new WaylandWindowBuffers;
    b->display = wayland.display;
    b->width = width;
    b->height = height;
    b->queue = wl_display_create_queue(b->display);
    // Our registry, and SDL's surface as seen from our queue: what they make
    // (the shared memory, the buffers, the frame callbacks) reports there.
    auto* display = static_cast<wl_display*>(wl_proxy_create_wrapper(b->display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(display), b->queue);
    wl_registry* registry = wl_display_get_registry(display);
    wl_proxy_wrapper_destroy(display);
    wl_registry_add_listener(registry, &kRegistryListener, b);
    const bool answered = wl_display_roundtrip_queue(b->display, b->queue) >= 0;
    wl_registry_destroy(registry);
    b->window = static_cast<wl_surface*>(wl_proxy_create_wrapper(wayland.surface));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(b->window), b->queue);
    if (!answered || b->shm == nullptr) {
        DestroyWaylandWindowBuffers(b);
        return nullptr;
    }
    b->scale = scale;
    ShowFramesOnASurfaceOfOurOwn(*b);
    if (!MapBuffers(*b)) {
        DestroyWaylandWindowBuffers(b);
        return nullptr;
    }
    wl_surface_set_buffer_scale(b->surface, scale);
    return b;
}

void DestroyWaylandWindowBuffers(WaylandWindowBuffers* b) {
    if (b == nullptr) {
        return;
    }
    if (b->frame != nullptr) {
        wl_callback_destroy(b->frame);
    }
    if (b->backdrop != nullptr) {
        wl_buffer_destroy(b->backdrop);
    }
    for (ShmBuffer& buffer : b->buffers) {
        if (buffer.buffer != nullptr) {
            wl_buffer_destroy(buffer.buffer);
        }
    }
    if (b->mapped != nullptr) {
        munmap(b->mapped, b->mappedBytes);
    }
    if (b->shm != nullptr) {
        wl_shm_destroy(b->shm);
    }
    if (b->subsurface != nullptr) {
        wl_subsurface_destroy(b->subsurface);
        wl_surface_destroy(b->surface);
    }
    if (b->subcompositor != nullptr) {
        wl_subcompositor_destroy(b->subcompositor);
    }
    if (b->compositor != nullptr) {
        wl_compositor_destroy(b->compositor);
    }
    if (b->window != nullptr) {
        wl_proxy_wrapper_destroy(b->window);
    }
    wl_display_flush(b->display);
    wl_event_queue_destroy(b->queue);
    delete b;
}

bool WaylandWindowBuffersReady(WaylandWindowBuffers& b) {
    TakeInEvents(b);
    // Whether or not a frame can go: the compositor may hold back our frame
    // callbacks until SDL's surface has taken what SDL acknowledged.
    if (b.backdropShown) {
        CommitWindowSurface(b);
    }
    return b.frame == nullptr &&
           std::any_of(b.buffers.begin(), b.buffers.end(), [](const ShmBuffer& buffer) {
               return !buffer.held;
           });
}

void PresentWaylandWindowBuffers(WaylandWindowBuffers& b, const Surface& pixels,
                                 const SDL_Rect* rects, int count) {
    auto free = std::find_if(b.buffers.begin(), b.buffers.end(),
                             [](const ShmBuffer& buffer) { return !buffer.held; });
    if (free == b.buffers.end()) {
        return;  // the caller asked WaylandWindowBuffersReady first
    }
    ShmBuffer& buffer = *free;
    // First what the buffer missed while others were shown, then this frame.
    const SDL_Rect whole = {0, 0, b.width, b.height};
    if (buffer.behindWhole) {
        CopyRect(pixels, buffer.pixels, b.width, whole);
    } else {
        for (int i = 0; i < buffer.behindCount; ++i) {
            CopyRect(pixels, buffer.pixels, b.width, buffer.behind[i]);
        }
    }
    for (int i = 0; i < count; ++i) {
        CopyRect(pixels, buffer.pixels, b.width, rects[i]);
    }
    buffer.behindWhole = false;
    buffer.behindCount = 0;
    for (ShmBuffer& other : b.buffers) {
        if (&other == &buffer || other.behindWhole) {
            continue;
        }
        if (other.behindCount + count > static_cast<int>(other.behind.size())) {
            other.behindWhole = true;
            continue;
        }
        std::copy(rects, rects + count, other.behind.begin() + other.behindCount);
        other.behindCount += count;
    }

    wl_surface_attach(b.surface, buffer.buffer, 0, 0);
    // Damage in the buffer's pixels where the compositor knows it (version
    // 4); before that, in the surface's, a scaled pixel rounded outwards.
    const bool inBuffer = wl_proxy_get_version(reinterpret_cast<wl_proxy*>(b.surface)) >=
                          WL_SURFACE_DAMAGE_BUFFER_SINCE_VERSION;
    for (int i = 0; i < count; ++i) {
        const SDL_Rect& r = rects[i];
        if (inBuffer) {
            wl_surface_damage_buffer(b.surface, r.x, r.y, r.w, r.h);
        } else {
            const int left = r.x / b.scale;
            const int top = r.y / b.scale;
            wl_surface_damage(b.surface, left, top, (r.x + r.w + b.scale - 1) / b.scale - left,
                              (r.y + r.h + b.scale - 1) / b.scale - top);
        }
    }
    b.frame = wl_surface_frame(b.surface);
    wl_callback_add_listener(b.frame, &kFrameListener, &b);
    wl_surface_commit(b.surface);
    buffer.held = true;
    if (b.backdrop != nullptr && !b.backdropShown) {
        CommitWindowSurface(b);
    }
    wl_display_flush(b.display);
}
