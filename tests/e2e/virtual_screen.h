// A virtual X screen for one test: an Xvfb server of its own, which picks a
// free display number itself (-displayfd), and a connection to it.
#pragma once

#include <X11/Xlib.h>

#include <string>

#include "child_process.h"

class VirtualScreen {
public:
    VirtualScreen() = default;
    VirtualScreen(const VirtualScreen&) = delete;
    VirtualScreen& operator=(const VirtualScreen&) = delete;
    ~VirtualScreen();

    // Starts the server with one screen of this size and depth (bits per
    // pixel of its default visual) and connects to it; on failure, Error()
    // says why. Without shared memory, the server offers no MIT-SHM, as a
    // display reached over the network does not.
    bool Start(int width, int height, const std::string& logPrefix, int depth = 24,
               bool sharedMemory = true);
    const std::string& Error() const { return error_; }

    const std::string& Name() const { return name_; }  // ":N", for DISPLAY
    Display* Connection() const { return display_; }
    Window Root() const;
    int Width() const;
    int Height() const;

private:
    ChildProcess server_;
    Display* display_ = nullptr;
    std::string name_;
    std::string error_;
};
