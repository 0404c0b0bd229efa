// The least a client showing frames full-screen can cost the machine, for
// tools/frame_cost.sh to hold the program to: a window as large as the screen
// that, a pass, puts one 16 x 16 block of shared memory on it, waits for the
// server to say it has read the block, and pauses 10 ms, as the program
// pauses between its frames. It computes nothing: what it costs, itself and
// the X server, is what showing a frame at all costs at this pace.
//
//   quorandel_floor   (runs until it is ended; its window is titled
//                      "Quorandel floor")
#include <sys/ipc.h>
#include <sys/shm.h>
#include <time.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kBlockSide = 16;
// Room for a block of the widest pixels a screen has (32 bits).
constexpr std::size_t kBlockBytes = kBlockSide * kBlockSide * 4;
constexpr long kPauseNanoseconds = 10 * 1000 * 1000;
const char kTitle[] = "Quorandel floor";

[[noreturn]] void Fail(const char* message) {
    std::fprintf(stderr, "quorandel_floor: %s\n", message);
    std::exit(1);
}

}  // namespace

int main() {
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection) != 0) {
        Fail("cannot open the display named by DISPLAY");
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber; ++i) {
        xcb_screen_next(&screens);
    }
    const xcb_screen_t* screen = screens.data;
    const xcb_query_extension_reply_t* shm = xcb_get_extension_data(connection, &xcb_shm_id);
    if (shm == nullptr || shm->present == 0) {
        Fail("the X server has no MIT-SHM extension");
    }

    const int shmid = shmget(IPC_PRIVATE, kBlockBytes, IPC_CREAT | 0600);
    if (shmid < 0) {
        Fail("cannot make a shared-memory segment");
    }
    auto* block = static_cast<unsigned char*>(shmat(shmid, nullptr, 0));
    const xcb_shm_seg_t segment = xcb_generate_id(connection);
    xcb_generic_error_t* error =
        xcb_request_check(connection, xcb_shm_attach_checked(connection, segment, shmid, 0));
    // Both sides hold it now (or the server never will): it goes once both
    // let go, however this ends.
    shmctl(shmid, IPC_RMID, nullptr);
    if (error != nullptr) {
        Fail("the X server cannot attach the shared memory");
    }

    const xcb_window_t window = xcb_generate_id(connection);
    const std::uint32_t values[] = {screen->black_pixel, 1};
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0,
                      screen->width_in_pixels, screen->height_in_pixels, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME,
                        XCB_ATOM_STRING, 8, sizeof kTitle - 1, kTitle);
    xcb_map_window(connection, window);
    const xcb_gcontext_t gc = xcb_generate_id(connection);
    xcb_create_gc(connection, gc, window, 0, nullptr);
    const int completion = shm->first_event + XCB_SHM_COMPLETION;

    for (unsigned pass = 0;; ++pass) {
        // A grey that changes each pass, so that every put shows something new.
        std::memset(block, static_cast<int>(pass & 0xFF), kBlockBytes);
        xcb_shm_put_image(connection, window, gc, kBlockSide, kBlockSide, 0, 0, kBlockSide,
                          kBlockSide, 0, 0, screen->root_depth, XCB_IMAGE_FORMAT_Z_PIXMAP, 1,
                          segment, 0);
        xcb_flush(connection);
        for (;;) {
            xcb_generic_event_t* event = xcb_wait_for_event(connection);
            if (event == nullptr) {
                return 0;  // the server went
            }
            const bool done = (event->response_type & 0x7F) == completion;
            std::free(event);
            if (done) {
                break;
            }
        }
        const timespec pause = {0, kPauseNanoseconds};
        nanosleep(&pause, nullptr);
    }
}
