#include "platform/wayland/window_buffers.h"

#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <vector>

#include "platform/gdi/surface.h"
#include "platform/gdi/tile_map.h"
#include "platform/wayland/damage_ledger.h"
#include "platform/wayland/pane_grid.h"
#include "platform/wayland/pane_pieces.h"

namespace {

// Which buffer of which pane a release is for.
struct BufferRelease {
    DamageLedger* ledger = nullptr;
    int index = 0;
};

// A piece of the window with a surface of its own (pane_grid.h).
struct Pane {
    wl_surface* surface = nullptr;  // our own, or SDL's where there are no subsurfaces
    wl_subsurface* subsurface = nullptr;
    // Buffer i shows the pane's part of the window's image i.
    std::array<wl_buffer*, 2> buffers = {};
    std::array<BufferRelease, 2> releases;
    DamageLedger ledger;
};

}  // namespace

struct WaylandWindowBuffers {
    wl_display* display = nullptr;
    wl_event_queue* queue = nullptr;  // the layer's own
    wl_surface* window = nullptr;     // SDL's surface, through a wrapper on our queue
    wl_shm* shm = nullptr;
    wl_compositor* compositor = nullptr;
    wl_subcompositor* subcompositor = nullptr;
    wl_buffer* backdrop = nullptr;  // SDL's surface's content under the panes: black, never written
    bool backdropShown = false;
    std::uint32_t windowCommitted = 0;  // when SDL's surface was last committed, in milliseconds
    void* mapped = nullptr;
    std::size_t mappedBytes = 0;
    int width = 0;  // in pixels
    int height = 0;
    int scale = 1;                              // pixels a logical pixel
    std::array<std::uint32_t*, 2> images = {};  // window-sized, one per buffer of each pane
    PaneGrid grid;
    std::vector<Pane> panes;       // pane i covers grid.areas[i]
    PanePieces pieces;             // the frame's rectangles, pane by pane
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
    const auto* release = static_cast<BufferRelease*>(data);
    MarkReleased(*release->ledger, release->index);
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

// Shared memory for the two images the panes' buffers show, in one file of
// the process's own.
bool MapBuffers(WaylandWindowBuffers& b) {
    const int stride = b.width * 4;
    const std::size_t one = static_cast<std::size_t>(stride) * b.height;
    // The frames' images, then the backdrop, black as the file starts: its
    // pages are never written, so they take no memory here.
    const bool panesOfOurOwn = b.panes.front().subsurface != nullptr;
    b.mappedBytes = one * (b.images.size() + (panesOfOurOwn ? 1 : 0));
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
    for (std::size_t i = 0; i < b.images.size(); ++i) {
        b.images[i] = reinterpret_cast<std::uint32_t*>(static_cast<char*>(b.mapped) + i * one);
    }
    for (std::size_t index = 0; index < b.panes.size(); ++index) {
        Pane& pane = b.panes[index];
        const PixelRect& area = b.grid.areas[index];
        const int paneWidth = area.right - area.left;
        const int paneHeight = area.bottom - area.top;
        // One rectangle per run of tiles is the most a present sends; each
        // buffer keeps as many of what it missed as the pane has tiles.
        SizeDamageLedger(pane.ledger, MostCopiedRects(paneWidth, paneHeight));
        const std::size_t at = (static_cast<std::size_t>(area.top) * b.width + area.left) * 4;
        for (std::size_t i = 0; i < pane.buffers.size(); ++i) {
            pane.buffers[i] =
                wl_shm_pool_create_buffer(pool, static_cast<std::int32_t>(i * one + at), paneWidth,
                                          paneHeight, stride, WL_SHM_FORMAT_XRGB8888);
            pane.releases[i] = {&pane.ledger, static_cast<int>(i)};
            wl_buffer_add_listener(pane.buffers[i], &kBufferListener, &pane.releases[i]);
        }
    }
    if (panesOfOurOwn) {
        b.backdrop =
            wl_shm_pool_create_buffer(pool, static_cast<std::int32_t>(b.images.size() * one),
                                      b.width, b.height, stride, WL_SHM_FORMAT_XRGB8888);
    }
    wl_shm_pool_destroy(pool);
    SizePanePieces(b.pieces, b.grid, b.width, b.height);
    return true;
}

void CopyRect(const Surface& from, std::uint32_t* to, int toPitch, const PixelRect& r) {
    for (int y = r.top; y < r.bottom; ++y) {
        std::memcpy(to + static_cast<std::ptrdiff_t>(y) * toPitch + r.left,
                    PixelAt(from, r.left, y),
                    static_cast<std::size_t>(r.right - r.left) * sizeof(std::uint32_t));
    }
}

// The frames go on surfaces of our own, panes placed over SDL's and taking
// their own commits (desynchronised), where the compositor allows: SDL asks
// for a frame callback on its surface and, at each, marks the whole surface
// damaged, so every frame committed there would make the compositor repaint
// the whole screen. SDL's surface holds a black buffer of the window's size
// under ours, which are opaque, and is committed seldom; ours take no input,
// so the pointer stays SDL's. Where the compositor has no subsurfaces, the
// frames go on SDL's surface, one pane.
void ShowFramesOnSurfacesOfOurOwn(WaylandWindowBuffers& b) {
    if (b.compositor == nullptr || b.subcompositor == nullptr) {
        b.grid = OnePane(b.width, b.height);
        b.panes.resize(1);
        b.panes.front().surface = b.window;
        wl_surface_set_buffer_scale(b.window, b.scale);
        return;
    }
    b.grid = CutIntoPanes(b.width, b.height, b.scale);
    b.panes.resize(b.grid.areas.size());
    for (std::size_t index = 0; index < b.panes.size(); ++index) {
        Pane& pane = b.panes[index];
        const PixelRect& area = b.grid.areas[index];
        pane.surface = wl_compositor_create_surface(b.compositor);
        pane.subsurface = wl_subcompositor_get_subsurface(b.subcompositor, pane.surface, b.window);
        wl_subsurface_set_position(pane.subsurface, area.left / b.scale, area.top / b.scale);
        wl_subsurface_set_desync(pane.subsurface);
        wl_region* nothing = wl_compositor_create_region(b.compositor);
        wl_surface_set_input_region(pane.surface, nothing);
        wl_region_destroy(nothing);
        wl_region* all = wl_compositor_create_region(b.compositor);
        wl_region_add(all, 0, 0, (area.right - area.left) / b.scale,
                      (area.bottom - area.top) / b.scale);
        wl_surface_set_opaque_region(pane.surface, all);
        wl_region_destroy(all);
        wl_surface_set_buffer_scale(pane.surface, b.scale);
    }
}

// SDL's surface, under ours. The window is mapped once it has content, the
// backdrop, and our frames show from then on. What SDL answers the
// compositor on its surface (a configure acknowledged: full screen, a new
// size) takes effect only with a commit of it, and SDL leaves that to the
// frames: so it is committed again once a second, each time with whatever
// damage SDL left pending on it (its whole surface, where its frame callback
// came): at most one repaint of the screen a second. Each commit
// attaches the backdrop again: weston made the window full screen only on
// a commit that attached a buffer.
void CommitWindowSurface(WaylandWindowBuffers& b) {
    constexpr std::uint32_t kWindowCommitEvery = 1000;  // milliseconds
    const auto now =
        static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                       std::chrono::steady_clock::now().time_since_epoch())
                                       .count());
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

WaylandWindowBuffers* CreateWaylandWindowBuffers(const WaylandWindowOf& wayland, int width,
                                                 int height, int scale) {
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
    ShowFramesOnSurfacesOfOurOwn(*b);
    if (!MapBuffers(*b)) {
        DestroyWaylandWindowBuffers(b);
        return nullptr;
    }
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
    for (Pane& pane : b->panes) {
        for (wl_buffer* buffer : pane.buffers) {
            if (buffer != nullptr) {
                wl_buffer_destroy(buffer);
            }
        }
        if (pane.subsurface != nullptr) {
            wl_subsurface_destroy(pane.subsurface);
            wl_surface_destroy(pane.surface);
        }
    }
    if (b->mapped != nullptr) {
        munmap(b->mapped, b->mappedBytes);
    }
    if (b->shm != nullptr) {
        wl_shm_destroy(b->shm);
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
    return b.frame == nullptr && std::all_of(b.panes.begin(), b.panes.end(), [](const Pane& pane) {
               return FreeBuffer(pane.ledger) >= 0;
           });
}

void PresentWaylandWindowBuffers(WaylandWindowBuffers& b, const Surface& pixels,
                                 const PixelRect* rects, int count) {
    const bool gathered = GatherPieces(b.pieces, b.grid, rects, count);
    const std::vector<int>& first = b.pieces.first;
    bool framed = false;
    for (std::size_t index = 0; index < b.panes.size(); ++index) {
        Pane& pane = b.panes[index];
        const PixelRect& area = b.grid.areas[index];
        // The pane's pieces of the frame, or, where they did not fit, the
        // whole pane if anything of it changed.
        const PixelRect* within =
            gathered ? &b.pieces.pieces[static_cast<std::size_t>(first[index])] : &area;
        const int withinCount =
            gathered ? first[index + 1] - first[index] : (first[index + 1] > first[index] ? 1 : 0);
        if (withinCount == 0) {
            continue;  // nothing of the pane changed
        }
        const int free = FreeBuffer(pane.ledger);
        if (free < 0) {
            continue;  // the caller asked WaylandWindowBuffersReady first
        }
        const BufferDamage& lacking = pane.ledger.buffers[static_cast<std::size_t>(free)];
        std::uint32_t* image = b.images[static_cast<std::size_t>(free)];
        // First what the buffer missed while the other was shown, then this frame.
        if (lacking.behindWhole) {
            CopyRect(pixels, image, b.width, area);
        } else {
            for (int i = 0; i < lacking.behindCount; ++i) {
                CopyRect(pixels, image, b.width, lacking.behind[static_cast<std::size_t>(i)]);
            }
        }
        for (int i = 0; i < withinCount; ++i) {
            CopyRect(pixels, image, b.width, within[i]);
        }
        MarkCommitted(pane.ledger, free, within, withinCount);

        wl_surface_attach(pane.surface, pane.buffers[static_cast<std::size_t>(free)], 0, 0);
        // Damage in the buffer's pixels where the compositor knows it
        // (version 4); before that, in the surface's, a scaled pixel rounded
        // outwards.
        const bool inBuffer = wl_proxy_get_version(reinterpret_cast<wl_proxy*>(pane.surface)) >=
                              WL_SURFACE_DAMAGE_BUFFER_SINCE_VERSION;
        for (int i = 0; i < withinCount; ++i) {
            const PixelRect r = {within[i].left - area.left, within[i].top - area.top,
                                 within[i].right - area.left, within[i].bottom - area.top};
            if (inBuffer) {
                wl_surface_damage_buffer(pane.surface, r.left, r.top, r.right - r.left,
                                         r.bottom - r.top);
            } else {
                const int left = r.left / b.scale;
                const int top = r.top / b.scale;
                wl_surface_damage(pane.surface, left, top, (r.right + b.scale - 1) / b.scale - left,
                                  (r.bottom + b.scale - 1) / b.scale - top);
            }
        }
        // One frame callback a frame, on the first pane it changed: the next
        // frame waits for the compositor to have taken this one.
        if (!framed) {
            b.frame = wl_surface_frame(pane.surface);
            wl_callback_add_listener(b.frame, &kFrameListener, &b);
            framed = true;
        }
        wl_surface_commit(pane.surface);
    }
    if (b.backdrop != nullptr && !b.backdropShown) {
        CommitWindowSurface(b);
    }
    wl_display_flush(b.display);
}
