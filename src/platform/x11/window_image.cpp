// The connection is libxcb's while it is set up: libxcb connects and
// authenticates, and every request of the set-up is answered before the first
// frame. From then on libxcb is never called again but to disconnect, and the
// frames' requests go straight onto its socket and their completions are read
// straight from it: libxcb would poll before every write, read again after
// every event, and allocate a block for each event it reads. Nothing is asked
// of the server after the set-up that has a reply, so all that comes back is
// 32-byte packets: completions, errors, and the MappingNotify that every
// client gets.
#include <X11/Xlib.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/x11/window_image.h"
#include "platform/x11/wire.h"

struct X11WindowImage {
    xcb_connection_t* connection = nullptr;  // the image's own
    int socket = -1;                         // the connection's, ours once it is set up
    xcb_window_t window = 0;
    xcb_gcontext_t gc = 0;
    std::uint8_t depth = 0;
    std::uint8_t* pixels = nullptr;
    int pitch = 0;
    int height = 0;
    PixelLayout layout;

    bool shared = false;  // the pixels are a segment the server reads
    xcb_shm_seg_t segment = 0;
    std::uint8_t shmOpcode = 0;       // the MIT-SHM requests' major opcode
    std::uint8_t completionType = 0;  // the event type of a put's completion

    // Without shared memory, a put carries the pixels: as many rows as fit the
    // server's largest request, packed here.
    std::vector<std::uint8_t> strip;

    std::uint16_t sequence = 0;  // the last request's number, as the server counts (mod 2^16)
    std::uint16_t awaited = 0;   // the put whose completion says the image is free
    bool reading = false;        // the server may still be reading the last present
    bool lost = false;           // the connection broke: nothing is shown any more
    PacketReader reader;
};

namespace {

constexpr std::uint8_t kHostByteOrder = std::endian::native == std::endian::little
                                            ? XCB_IMAGE_ORDER_LSB_FIRST
                                            : XCB_IMAGE_ORDER_MSB_FIRST;
// The requests of one write: a present of more rectangles takes several.
constexpr int kPutsPerWrite = 64;

const xcb_visualtype_t* FindVisual(const xcb_setup_t* setup, xcb_visualid_t id) {
    for (auto screens = xcb_setup_roots_iterator(setup); screens.rem; xcb_screen_next(&screens)) {
        for (auto depths = xcb_screen_allowed_depths_iterator(screens.data); depths.rem;
             xcb_depth_next(&depths)) {
            for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem;
                 xcb_visualtype_next(&visuals)) {
                if (visuals.data->visual_id == id) {
                    return visuals.data;
                }
            }
        }
    }
    return nullptr;
}

const xcb_format_t* FindFormat(const xcb_setup_t* setup, std::uint8_t depth) {
    for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem;
         xcb_format_next(&formats)) {
        if (formats.data->depth == depth) {
            return formats.data;
        }
    }
    return nullptr;
}

// The layout of the window's pixels; none for a visual that maps pixels
// through a palette.
PixelLayout LayoutOf(const xcb_visualtype_t& visual, int bitsPerPixel) {
    if (visual._class != XCB_VISUAL_CLASS_TRUE_COLOR &&
        visual._class != XCB_VISUAL_CLASS_DIRECT_COLOR) {
        return {};
    }
    // SDL makes its windows DirectColor where the screen has such a visual,
    // with a colormap of even steps, which shows pixels as TrueColor would.
    return LayoutFromMasks(bitsPerPixel, visual.red_mask, visual.green_mask, visual.blue_mask);
}

bool Succeeded(xcb_connection_t* connection, xcb_void_cookie_t cookie) {
    xcb_generic_error_t* error = xcb_request_check(connection, cookie);
    std::free(error);
    return error == nullptr;
}

// The window's pixels in a segment shared with the server, or false where the
// server cannot share it (not on this machine, no MIT-SHM). The segment is
// this user's alone: another local user could otherwise read the screen or
// write into the frame.
bool ShareSegment(X11WindowImage& x, std::size_t bytes) {
    const xcb_query_extension_reply_t* extension =
        xcb_get_extension_data(x.connection, &xcb_shm_id);
    if (extension == nullptr || !extension->present) {
        return false;
    }
    xcb_shm_query_version_reply_t* version =
        xcb_shm_query_version_reply(x.connection, xcb_shm_query_version(x.connection), nullptr);
    std::free(version);
    if (version == nullptr) {
        return false;
    }
    const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id < 0) {
        return false;
    }
    void* memory = shmat(id, nullptr, 0);
    x.segment = xcb_generate_id(x.connection);
    // The server only reads the frames.
    const bool attached =
        memory != reinterpret_cast<void*>(-1) &&
        Succeeded(x.connection, xcb_shm_attach_checked(x.connection, x.segment, id, 1));
    // Marked for removal at once: it goes with the last detach, at the latest
    // when this process and the server's hold of it end.
    shmctl(id, IPC_RMID, nullptr);
    if (!attached) {
        if (memory != reinterpret_cast<void*>(-1)) {
            shmdt(memory);
        }
        return false;
    }
    x.pixels = static_cast<std::uint8_t*>(memory);
    x.shared = true;
    x.shmOpcode = extension->major_opcode;
    x.completionType = static_cast<std::uint8_t>(extension->first_event + XCB_SHM_COMPLETION);
    return true;
}

// Sets up the image on its connection; false where the window cannot have one.
bool SetUp(X11WindowImage& x, int width, int height) {
    xcb_connection_t* c = x.connection;
    const xcb_setup_t* setup = xcb_get_setup(c);
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, x.window), nullptr);
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(c, xcb_get_geometry(c, x.window), nullptr);
    const xcb_visualtype_t* visual =
        attributes != nullptr ? FindVisual(setup, attributes->visual) : nullptr;
    x.depth = geometry != nullptr ? geometry->depth : 0;
    std::free(attributes);
    std::free(geometry);
    const xcb_format_t* format = visual != nullptr ? FindFormat(setup, x.depth) : nullptr;
    // Our pixels are in this machine's order; a server of the other order
    // is left to SDL, which swaps them.
    if (format == nullptr || setup->image_byte_order != kHostByteOrder ||
        format->scanline_pad % 8 != 0) {
        return false;
    }
    x.layout = LayoutOf(*visual, format->bits_per_pixel);
    if (x.layout.bytesPerPixel == 0) {
        return false;
    }
    const int padBytes = format->scanline_pad / 8;
    x.pitch = (width * x.layout.bytesPerPixel + padBytes - 1) / padBytes * padBytes;
    x.height = height;
    const std::size_t bytes = static_cast<std::size_t>(x.pitch) * height;
    const std::size_t largestRequest = static_cast<std::size_t>(setup->maximum_request_length) * 4;
    if (!ShareSegment(x, bytes)) {
        // A plain put packs whole rows; the last row's may reach a few bytes
        // past the image.
        if (largestRequest < sizeof(xcb_put_image_request_t) + x.pitch) {
            return false;
        }
        x.pixels = static_cast<std::uint8_t*>(std::calloc(bytes + padBytes, 1));
        x.strip.resize(largestRequest - sizeof(xcb_put_image_request_t));
        if (x.pixels == nullptr) {
            return false;
        }
    }
    x.gc = xcb_generate_id(c);
    if (!Succeeded(c, xcb_create_gc_checked(c, x.gc, x.window, 0, nullptr))) {
        return false;
    }
    // The last request of the set-up, answered: everything before it is done
    // with, and the frames' requests are numbered on from it.
    const xcb_get_input_focus_cookie_t last = xcb_get_input_focus(c);
    xcb_get_input_focus_reply_t* reply = xcb_get_input_focus_reply(c, last, nullptr);
    std::free(reply);
    if (reply == nullptr) {
        return false;
    }
    x.sequence = static_cast<std::uint16_t>(last.sequence);
    x.socket = xcb_get_file_descriptor(c);
    return true;
}

void OnPacket(void* image, const std::uint8_t* packet) {
    auto& x = *static_cast<X11WindowImage*>(image);
    if (EndsWaitFor(packet, x.awaited, x.completionType)) {
        x.reading = false;
    }
}

// Takes in what the server has sent, without waiting for more.
void TakeIn(X11WindowImage& x) {
    if (!TakeInPackets(x.socket, x.reader, OnPacket, &x)) {
        x.lost = true;
    }
}

void PutShared(X11WindowImage& x, const PixelRect* rects, int count) {
    xcb_shm_put_image_request_t puts[kPutsPerWrite];
    for (int first = 0; first < count; first += kPutsPerWrite) {
        const int batch = std::min(kPutsPerWrite, count - first);
        for (int i = 0; i < batch; ++i) {
            const PixelRect& r = rects[first + i];
            const bool last = first + i + 1 == count;
            xcb_shm_put_image_request_t& put = puts[i];
            put = {};
            put.major_opcode = x.shmOpcode;
            put.minor_opcode = XCB_SHM_PUT_IMAGE;
            put.length = sizeof put / 4;
            put.drawable = x.window;
            put.gc = x.gc;
            put.total_width = static_cast<std::uint16_t>(x.pitch / x.layout.bytesPerPixel);
            put.total_height = static_cast<std::uint16_t>(x.height);
            put.src_x = static_cast<std::uint16_t>(r.left);
            put.src_y = static_cast<std::uint16_t>(r.top);
            put.src_width = static_cast<std::uint16_t>(r.right - r.left);
            put.src_height = static_cast<std::uint16_t>(r.bottom - r.top);
            put.dst_x = static_cast<std::int16_t>(r.left);
            put.dst_y = static_cast<std::int16_t>(r.top);
            put.depth = x.depth;
            put.format = XCB_IMAGE_FORMAT_Z_PIXMAP;
            // The last put of the present says when the server is done with the image.
            put.send_event = last ? 1 : 0;
            put.shmseg = x.segment;
            ++x.sequence;
        }
        iovec part = {puts, sizeof puts[0] * static_cast<std::size_t>(batch)};
        if (!SendAll(x.socket, &part, 1)) {
            x.lost = true;
            return;
        }
    }
    x.awaited = x.sequence;
    x.reading = true;
}

void PutPlain(X11WindowImage& x, const PixelRect* rects, int count) {
    for (int i = 0; i < count; ++i) {
        const PixelRect& r = rects[i];
        const int width = r.right - r.left;
        const std::size_t rowBytes =
            (static_cast<std::size_t>(width) * x.layout.bytesPerPixel + 3) / 4 * 4;
        const int rowsPerPut = static_cast<int>(x.strip.size() / rowBytes);
        for (int top = r.top; top < r.bottom; top += rowsPerPut) {
            const int rows = std::min(rowsPerPut, r.bottom - top);
            for (int row = 0; row < rows; ++row) {
                std::memcpy(x.strip.data() + row * rowBytes,
                            x.pixels + static_cast<std::ptrdiff_t>(top + row) * x.pitch +
                                static_cast<std::ptrdiff_t>(r.left) * x.layout.bytesPerPixel,
                            rowBytes);
            }
            xcb_put_image_request_t put = {};
            put.major_opcode = XCB_PUT_IMAGE;
            put.format = XCB_IMAGE_FORMAT_Z_PIXMAP;
            put.length = static_cast<std::uint16_t>((sizeof put + rows * rowBytes) / 4);
            put.drawable = x.window;
            put.gc = x.gc;
            put.width = static_cast<std::uint16_t>(width);
            put.height = static_cast<std::uint16_t>(rows);
            put.dst_x = static_cast<std::int16_t>(r.left);
            put.dst_y = static_cast<std::int16_t>(top);
            put.depth = x.depth;
            ++x.sequence;
            iovec parts[2] = {{&put, sizeof put}, {x.strip.data(), rows * rowBytes}};
            if (!SendAll(x.socket, parts, 2)) {
                x.lost = true;
                return;
            }
        }
    }
}

}  // namespace

X11WindowImage* CreateX11WindowImage(Display* display, Window window, int width, int height) {
    // The window must exist on the server before another connection names it.
    XSync(display, False);
    auto* x = new X11WindowImage;
    x->connection = xcb_connect(DisplayString(display), nullptr);
    x->window = static_cast<xcb_window_t>(window);
    if (xcb_connection_has_error(x->connection) || !SetUp(*x, width, height)) {
        DestroyX11WindowImage(x);
        return nullptr;
    }
    return x;
}

void DestroyX11WindowImage(X11WindowImage* x) {
    if (x == nullptr) {
        return;
    }
    // The server lets go of the segment and the graphics context when the
    // connection ends.
    xcb_disconnect(x->connection);
    if (x->shared) {
        shmdt(x->pixels);
    } else {
        std::free(x->pixels);
    }
    delete x;
}

ImagePixels PixelsOf(const X11WindowImage& x) {
    return {x.pixels, x.pitch, x.layout};
}

bool X11WindowImageWritable(X11WindowImage& x) {
    if (x.reading && !x.lost) {
        TakeIn(x);
    }
    return !x.reading && !x.lost;
}

void PutX11WindowImage(X11WindowImage& x, const PixelRect* rects, int count) {
    if (x.lost || count == 0) {
        return;
    }
    if (x.shared) {
        PutShared(x, rects, count);
    } else {
        // Nothing is awaited, but what the server sends (errors, say) is
        // taken in all the same, so that it never piles up.
        TakeIn(x);
        PutPlain(x, rects, count);
    }
}
