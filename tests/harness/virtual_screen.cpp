/*
 * Runs an X server as a child process and connects to it. Start builds the command line, launches
 * the server with the write end of a pipe, waits for the display number to come back through it,
 * and opens the connection under that name. The size and root queries use that connection, so they
 * need a Start that succeeded and no KillServer since.
 */
#include "harness/virtual_screen.h"

#include "harness/temporary_directory.h"

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

// Reads the display number Xvfb writes once it accepts connections.
std::string ReadDisplayNumber(int fd, std::chrono::milliseconds limit) {
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        // Waiting in slices of 100 ms lets the loop look at the deadline again; a timeout and an
        // interrupted call are both simply retried.
        if (poll(&p, 1, 100) <= 0) {
            continue;
        }
        char c = 0;
        // End of file means that the writers have closed the pipe, as when the server exits early,
        // so there is no point in waiting out the limit.
        if (read(fd, &c, 1) != 1) {
            break;
        }
        if (c == '\n') {
            return number;
        }
        number += c;
    }
    // Digits without their newline are dropped, since the number may be incomplete.
    return {};
}

}  // namespace

VirtualScreen::~VirtualScreen() {
    if (display_ != nullptr) {
        XCloseDisplay(display_);
    }
    // The server is killed before its socket's directory is removed from under it.
    server_.Kill();
    if (!socketDirectory_.empty()) {
        std::filesystem::remove_all(socketDirectory_);
    }
}

bool VirtualScreen::Start(int width, int height, const std::string& logPrefix,
                          const ScreenOptions& options) {
    int fds[2];
    if (pipe(fds) != 0) {
        error_ = "no pipe for Xvfb's display number";
        return false;
    }
    const std::string screen = "0";
    // Xvfb takes the depth as a third part of the size, as in 1280x720x24, while Xvnc gets it as
    // an argument of its own.
    const std::string depth = "x" + std::to_string(options.depth);
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    std::vector<std::string> argv = {XVFB_PROGRAM, "-displayfd", "3",         "-screen",
                                     screen,       size + depth, "-nolisten", "tcp"};
    if (!options.vncPixelFormat.empty()) {
        const std::string directory = MakeTemporaryDirectory("quorandel-e2e-vnc");
        if (directory.empty()) {
            error_ = "no directory for Xvnc's socket";
            return false;
        }
        socketDirectory_ = directory;
        rfbSocket_ = socketDirectory_ + "/rfb";
        // No TCP port at all: viewers come through the socket only.
        argv = {XVNC_PROGRAM,
                "-displayfd",
                "3",
                "-geometry",
                size,
                "-depth",
                std::to_string(options.depth),
                "-pixelformat",
                options.vncPixelFormat,
                "-rfbport",
                "-1",
                "-rfbunixpath",
                rfbSocket_,
                "-SecurityTypes",
                "None",
                "-nolisten",
                "tcp"};
    }
    // Added after the choice of server, so it applies to either command line.
    if (!options.sharedMemory) {
        argv.insert(argv.end(), {"-extension", "MIT-SHM"});
    }
    if (options.secondScreen.width > 0) {
        argv.insert(argv.end(), {"-screen", "1",
                                 std::to_string(options.secondScreen.width) + "x" +
                                     std::to_string(options.secondScreen.height) + depth});
    }
    const bool started =
        server_.Start(argv, EnvironmentWithoutDisplay({}), logPrefix, {.passFd = fds[1]});
    // While this process held its own copy of the write end, a server that died would never show
    // as end of file in ReadDisplayNumber.
    close(fds[1]);
    if (!started) {
        close(fds[0]);
        error_ = "could not start " + argv[0];
        return false;
    }
    const std::string number = ReadDisplayNumber(fds[0], std::chrono::seconds(30));
    close(fds[0]);
    if (number.empty()) {
        error_ = argv[0] + " gave no display number within 30 s: " + server_.Errors();
        return false;
    }
    name_ = ":" + number;
    // The tests look at other clients' windows, which may go at any moment
    // (a program ending); a request naming one that has gone is answered
    // with an error, on which Xlib's default handler would end the test.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    display_ = XOpenDisplay(name_.c_str());
    if (display_ == nullptr) {
        error_ = "cannot connect to " + argv[0] + " at " + name_;
        return false;
    }
    return true;
}

void VirtualScreen::KillServer() {
    // The test's own connection first: Xlib would end the test with it.
    if (display_ != nullptr) {
        XCloseDisplay(display_);
        // Cleared so that the destructor does not close the connection a second time.
        display_ = nullptr;
    }
    server_.Kill();
}

Window VirtualScreen::Root() const {
    return DefaultRootWindow(display_);
}

int VirtualScreen::Width() const {
    return DisplayWidth(display_, DefaultScreen(display_));
}

int VirtualScreen::Height() const {
    return DisplayHeight(display_, DefaultScreen(display_));
}
