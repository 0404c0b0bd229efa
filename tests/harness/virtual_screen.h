// A virtual X screen for one test: an Xvfb server of its own (or TigerVNC's
// Xvnc), which picks a free display number itself (-displayfd), and a
// connection to it.
#pragma once

#include <X11/Xlib.h>

#include <string>

#include "harness/child_process.h"

struct ScreenSize {
    int width = 0;  // 0: no such screen
    int height = 0;
};

// How the server's screens are made, beyond screen 0's size.
struct ScreenOptions {
    int depth = 24;  // bits per pixel of the default visual
    // Without shared memory the server offers no MIT-SHM, as a display
    // reached over the network does not.
    bool sharedMemory = true;
    // Served by Xvnc instead, as a VNC desktop is, in this pixel format
    // ("rgb888", "bgr888", "bgr565"; for `depth`): its viewers are reached on
    // a Unix socket of the screen's own, and it makes real RandR outputs
    // when a viewer asks for a layout of monitors.
    std::string vncPixelFormat = {};
    ScreenSize secondScreen;  // :N.1, when its size is given (Xvfb only)
};

class VirtualScreen {
public:
    VirtualScreen() = default;
    VirtualScreen(const VirtualScreen&) = delete;
    VirtualScreen& operator=(const VirtualScreen&) = delete;
    ~VirtualScreen();

    // Starts the server and connects to its screen 0; on failure, Error()
    // says why.
    bool Start(int width, int height, const std::string& logPrefix,
               const ScreenOptions& options = {});
    const std::string& Error() const { return error_; }
    // Kills the server under its clients, as a crash or a session's end does;
    // Connection() is then gone.
    void KillServer();

    const std::string& Name() const { return name_; }  // ":N", for DISPLAY
    Display* Connection() const { return display_; }
    Window Root() const;
    int Width() const;
    int Height() const;
    // Xvnc's socket for VNC viewers.
    const std::string& RfbSocket() const { return rfbSocket_; }

private:
    ChildProcess server_;
    Display* display_ = nullptr;
    std::string name_;
    std::string error_;
    std::string socketDirectory_;  // Xvnc's, removed with the screen
    std::string rfbSocket_;
};
