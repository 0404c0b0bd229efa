#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <bit>
#include <cstdlib>

#include "platform/x11/errors.h"
#include "platform/x11/sdl_x_window.h"
#include "platform/x11/window_image.h"
#include "platform/x11/visual_format.h"

struct X11WindowImage {
    Display* display = nullptr;
    Window window = 0;
    GC gc = nullptr;
    XImage* image = nullptr;
    XShmSegmentInfo shm{};
    bool shared = false;
    std::uint32_t format = 0;
};

namespace {

// The SDL format of a visual that SDL's X11 window surface refuses: the one
// taken here is 2-10-10-10 in 32-bit pixels (the top two bits are not shown
// at depth 30). SDL makes its windows DirectColor where the screen has such
// a visual, with a colormap of even steps, which shows pixels as TrueColor
// would.
std::uint32_t FormatOf(const XWindowAttributes& attributes) {
    const std::uint32_t format = PixelFormatOfVisual(*attributes.visual, attributes.depth);
    return format == SDL_PIXELFORMAT_ARGB2101010 ? format
                                                 : std::uint32_t{SDL_PIXELFORMAT_UNKNOWN};
}

constexpr int kHostByteOrder = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;

// An image in the X server's shared memory, or nullptr where the server
// cannot share it (not on this machine, no MIT-SHM, another byte order).
XImage* CreateSharedImage(X11WindowImage& x, const XWindowAttributes& attributes, int width,
                          int height) {
    if (!XShmQueryExtension(x.display) || ImageByteOrder(x.display) != kHostByteOrder) {
        return nullptr;
    }
    XImage* image = XShmCreateImage(x.display, attributes.visual, attributes.depth, ZPixmap,
                                    nullptr, &x.shm, width, height);
    if (image == nullptr) {
        return nullptr;
    }
    x.shm.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(image->bytes_per_line) * height,
                         IPC_CREAT | 0600);
    if (x.shm.shmid < 0) {
        XDestroyImage(image);
        return nullptr;
    }
    x.shm.shmaddr = static_cast<char*>(shmat(x.shm.shmid, nullptr, 0));
    // Marked for removal at once: it goes with the last detach, at the
    // latest when the process ends.
    shmctl(x.shm.shmid, IPC_RMID, nullptr);
    if (x.shm.shmaddr == reinterpret_cast<char*>(-1)) {
        XDestroyImage(image);
        return nullptr;
    }
    image->data = x.shm.shmaddr;
    x.shm.readOnly = False;
    if (!SucceedsOnServer(x.display, [&] { XShmAttach(x.display, &x.shm); })) {
        shmdt(x.shm.shmaddr);
        image->data = nullptr;
        XDestroyImage(image);
        return nullptr;
    }
    x.shared = true;
    return image;
}

// An image sent to the server with each present.
XImage* CreatePlainImage(X11WindowImage& x, const XWindowAttributes& attributes, int width,
                         int height) {
    XImage* image = XCreateImage(x.display, attributes.visual, attributes.depth, ZPixmap, 0,
                                 nullptr, width, height, 32, 0);
    if (image == nullptr) {
        return nullptr;
    }
    image->data = static_cast<char*>(
        std::calloc(static_cast<std::size_t>(image->bytes_per_line) * height, 1));
    // Our words are in this machine's order; Xlib swaps them for a server
    // of the other order.
    image->byte_order = kHostByteOrder;
    return image;
}

}  // namespace

X11WindowImage* CreateX11WindowImage(SDL_Window* window, int width, int height) {
    const XWindowOf shown = XWindowOfSdl(window);
    if (shown.display == nullptr) {
        return nullptr;
    }
    auto* x = new X11WindowImage;
    x->display = shown.display;
    x->window = shown.window;
    XWindowAttributes attributes;
    if (XGetWindowAttributes(x->display, x->window, &attributes) == 0 ||
        (x->format = FormatOf(attributes)) == SDL_PIXELFORMAT_UNKNOWN) {
        delete x;
        return nullptr;
    }
    x->image = CreateSharedImage(*x, attributes, width, height);
    if (x->image == nullptr) {
        x->image = CreatePlainImage(*x, attributes, width, height);
    }
    if (x->image == nullptr || x->image->data == nullptr || x->image->bits_per_pixel != 32) {
        DestroyX11WindowImage(x);
        return nullptr;
    }
    x->gc = XCreateGC(x->display, x->window, 0, nullptr);
    return x;
}

void DestroyX11WindowImage(X11WindowImage* x) {
    if (x == nullptr) {
        return;
    }
    if (x->gc != nullptr) {
        XFreeGC(x->display, x->gc);
    }
    if (x->image != nullptr) {
        if (x->shared) {
            XShmDetach(x->display, &x->shm);
            XSync(x->display, False);
            shmdt(x->shm.shmaddr);
            x->image->data = nullptr;
        }
        XDestroyImage(x->image);  // frees a plain image's pixels too
    }
    delete x;
}

ImagePixels PixelsOf(const X11WindowImage& x) {
    return {reinterpret_cast<std::uint8_t*>(x.image->data), x.image->bytes_per_line, x.format};
}

void PutX11WindowImage(X11WindowImage& x, const SDL_Rect* rects, int count) {
    for (int i = 0; i < count; ++i) {
        const SDL_Rect& r = rects[i];
        if (x.shared) {
            XShmPutImage(x.display, x.window, x.gc, x.image, r.x, r.y, r.x, r.y, r.w, r.h, False);
        } else {
            XPutImage(x.display, x.window, x.gc, x.image, r.x, r.y, r.x, r.y, r.w, r.h);
        }
    }
    // A shared image is read by the server after the request: the next
    // present must not write into it before the server is done.
    if (x.shared) {
        XSync(x.display, False);
    } else {
        XFlush(x.display);
    }
}
