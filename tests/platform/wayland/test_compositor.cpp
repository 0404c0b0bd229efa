/*
 * Runs a libwayland server on one end of a socket pair, on a second thread that the destructor
 * stops and joins before it frees the display.
 */
#include "test_compositor.h"

#include <sys/socket.h>
#include <unistd.h>
#include <wayland-server.h>

#include <cstdlib>
#include <string>

namespace {

// A client that binds the seat gets a seat that never says anything.
void BindSeat(wl_client* client, void* /*data*/, std::uint32_t version, std::uint32_t id) {
    // Without an object under the id the client chose, its later requests on the seat would be
    // protocol errors.
    wl_resource_create(client, &wl_seat_interface, static_cast<int>(version), id);
}

}  // namespace

TestCompositor::TestCompositor(bool seat) {
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
        return;
    }
    display_ = wl_display_create();
    if (display_ == nullptr) {
        close(ends[0]);
        close(ends[1]);
        return;
    }
    clientEnd_ = ends[1];
    if (seat && wl_global_create(display_, &wl_seat_interface, 1, nullptr, BindSeat) == nullptr) {
        // No client owns this end yet; the display is left to the destructor.
        close(ends[0]);
        return;
    }
    if (wl_client_create(display_, ends[0]) == nullptr) {
        close(ends[0]);
        return;
    }
    made_ = true;
    // Started last, so that setup and the event loop never use the display at once.
    serving_ = std::thread([display = display_] { wl_display_run(display); });
}

TestCompositor::~TestCompositor() {
    if (serving_.joinable()) {
        wl_display_terminate(display_);
        serving_.join();
    }
    if (display_ != nullptr) {
        // wl_display_destroy does not destroy clients itself.
        wl_display_destroy_clients(display_);
        wl_display_destroy(display_);
    }
}

void TestCompositor::OfferConnection() const {
    setenv("WAYLAND_SOCKET", std::to_string(clientEnd_).c_str(), 1);
}
