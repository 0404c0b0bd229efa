#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <bit>
#include <cstdlib>

#include "platform/x11/errors.h"
#include "platform/x11/sdl_x_window.h"
#include "platform/x11/window_image.h"

struct X11WindowImage {
    Display* display = nullptr;  // the image's own connection
    Window window = 0;
    GC gc = nullptr;
    XImage* image = nullptr;
    XShmSegmentInfo shm{};
    bool shared = false;
    int completionType = 0;  // the event type of a put's completion
    bool reading = false;    // the server may still be reading the last present
    PixelLayout layout;
};

namespace {

constexpr int kHostByteOrder = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;

// The layout of the window's pixels in an image of `bitsPerPixel`; none for a
// visual that maps pixels through a palette.
PixelLayout LayoutOf(const XWindowAttributes& attributes, int bitsPerPixel) {
    const Visual* visual = attributes.visual;
    if (visual->c_class != TrueColor && visual->c_class != DirectColor) {
        return {};
    }
    // SDL makes its windows DirectColor where the screen has such a visual,
    // with a colormap of even steps, which shows pixels as TrueColor would.
    return LayoutFromMasks(bitsPerPixel, static_cast<std::uint32_t>(visual->red_mask),
                           static_cast<std::uint32_t>(visual->green_mask),
                           static_cast<std::uint32_t>(visual->blue_mask));
}

// An image in shared memory, or nullptr where the server cannot share it
// (not on this machine, no MIT-SHM, another byte order). The segment is this
// user's alone: another local user could otherwise read the screen or write
// into the frame.
XImage* CreateSharedImage(X11WindowImage& x, const XWindowAttributes& attributes, int width,
                          int height) {
    int major = 0;
    int minor = 0;
    Bool pixmaps = False;
    if (!XShmQueryVersion(x.display, &major, &minor, &pixmaps) ||
        ImageByteOrder(x.display) != kHostByteOrder) {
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
    x.shm.readOnly = True;  // the server only reads the frames
    if (!SucceedsOnServer(x.display, [&] { XShmAttach(x.display, &x.shm); })) {
        shmdt(x.shm.shmaddr);
        image->data = nullptr;
        XDestroyImage(image);
        return nullptr;
    }
    x.shared = true;
    x.completionType = XShmGetEventBase(x.display) + ShmCompletion;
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
    // The window must exist on the server before another connection names it.
    XSync(shown.display, False);
    Display* display = XOpenDisplay(DisplayString(shown.display));
    if (display == nullptr) {
        return nullptr;
    }
    auto* x = new X11WindowImage;
    x->display = display;
    x->window = shown.window;
    XWindowAttributes attributes;
    if (!SucceedsOnServer(display, [&] { XGetWindowAttributes(display, x->window, &attributes); })) {
        DestroyX11WindowImage(x);
        return nullptr;
    }
    x->image = CreateSharedImage(*x, attributes, width, height);
    if (x->image == nullptr) {
        x->image = CreatePlainImage(*x, attributes, width, height);
    }
    if (x->image == nullptr || x->image->data == nullptr) {
        DestroyX11WindowImage(x);
        return nullptr;
    }
    x->layout = LayoutOf(attributes, x->image->bits_per_pixel);
    if (x->layout.bytesPerPixel == 0) {
        DestroyX11WindowImage(x);
        return nullptr;
    }
    x->gc = XCreateGC(display, x->window, 0, nullptr);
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
    XCloseDisplay(x->display);
    delete x;
}

ImagePixels PixelsOf(const X11WindowImage& x) {
    return {reinterpret_cast<std::uint8_t*>(x.image->data), x.image->bytes_per_line, x.layout};
}

bool X11WindowImageWritable(X11WindowImage& x) {
    if (!x.reading) {
        return true;
    }
    // Reads what has arrived, without blocking, and only when something has:
    // each read Xlib tries on an idle connection is a system call or two.
    if (XEventsQueued(x.display, QueuedAlready) == 0) {
        pollfd ready = {ConnectionNumber(x.display), POLLIN, 0};
        if (poll(&ready, 1, 0) <= 0) {
            return false;
        }
        XEventsQueued(x.display, QueuedAfterReading);
    }
    // The connection carries no events but completions.
    while (XEventsQueued(x.display, QueuedAlready) > 0) {
        XEvent event;
        XNextEvent(x.display, &event);
        if (event.type == x.completionType) {
            x.reading = false;
        }
    }
    return !x.reading;
}

void PutX11WindowImage(X11WindowImage& x, const SDL_Rect* rects, int count) {
    for (int i = 0; i < count; ++i) {
        const SDL_Rect& r = rects[i];
        const auto width = static_cast<unsigned>(r.w);
        const auto height = static_cast<unsigned>(r.h);
        if (x.shared) {
            // The last put of the present says when the server is done with the image.
            XShmPutImage(x.display, x.window, x.gc, x.image, r.x, r.y, r.x, r.y, width, height,
                         i + 1 == count ? True : False);
        } else {
            // The pixels travel in the request: the image is free again at once.
            XPutImage(x.display, x.window, x.gc, x.image, r.x, r.y, r.x, r.y, width, height);
        }
    }
    x.reading = x.shared && count > 0;
    XFlush(x.display);
}
