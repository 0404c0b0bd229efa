// A Wayland compositor of the test's own, in the test's process: a display
// that announces the globals a test asks for and nothing else, whose one
// client is handed the other end of a socket pair through WAYLAND_SOCKET, as
// a compositor hands a client it starts its connection. It serves the
// client on a thread of its own until it goes.
#pragma once

#include <thread>

struct wl_display;

class TestCompositor {
public:
    // With a seat (a keyboard and pointer's global) or without one.
    explicit TestCompositor(bool seat);
    ~TestCompositor();
    TestCompositor(const TestCompositor&) = delete;
    TestCompositor& operator=(const TestCompositor&) = delete;

    // Whether the display, its global and its client were made.
    bool Made() const { return made_; }

    // Points WAYLAND_SOCKET at the client's end: the next wl_display_connect
    // of this process takes it (and clears the variable).
    void OfferConnection() const;

private:
    wl_display* display_ = nullptr;
    int clientEnd_ = -1;
    bool made_ = false;
    std::thread serving_;
};
