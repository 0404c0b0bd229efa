// Quorandel as an XScreenSaver hack: drawing inside a window that the daemon
// (or its settings' preview pane, or mate-screensaver) owns, or started by
// hand in a window of its own. (xfce4-screensaver runs hacks the same way,
// but it is not in Debian 12 and was not tried.) It never ends by itself: the
// daemon ends it with SIGTERM, which ends it at once with exit code 0, as
// does the end of the window it draws in. Anything it cannot start with is one line on stderr
// and a failing status.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/hack_args.h"
#include "app/saver_child.h"
#include "app/saver_frames.h"
#include "app/saver_seed.h"
#include "app/window_class.h"
#include "app/window_proc.h"
#include "platform/foreign_window.h"
#include "platform/win32.h"
#include "sim/simulation.h"

namespace {

// The module handle: any address unique to the program serves.
char g_module;

// Tried by hand: an ordinary window, which Escape or closing ends, as the
// program's does.
int RunInOwnWindow(HINSTANCE instance, const SaverSettings& settings) {
    SeedSaverSystem();
    RegisterWindowClass(instance, WndProc);
    HWND window = CreateWindowExW(0, L"q-orb", L"Quorandel", WS_OVERLAPPED, 0, 0, 800, 600, nullptr,
                                  nullptr, instance, nullptr);
    if (window == nullptr) {
        std::fprintf(stderr,
                     "quorandel: cannot open a window; start it in a desktop session, or set "
                     "DISPLAY to a running X server\n");
        return 1;
    }
    ShowWindow(window, SW_SHOW);
    ResetBodies();
    RunFramesFollowingSize(window, settings);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const HackArgs args = ParseHackArgs(argc, argv, std::getenv("XSCREENSAVER_WINDOW"));
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(&g_module);
    std::string error;
    HWND parent = nullptr;
    switch (args.target) {
        case HackTarget::Invalid:
            std::fprintf(stderr, "quorandel: %s\n", args.error.c_str());
            return 2;
        case HackTarget::Help:
            std::fputs(kHackHelp, stdout);
            return 0;
        case HackTarget::OwnWindow:
            return RunInOwnWindow(instance, args.settings);
        case HackTarget::ForeignWindow:
            parent = WrapForeignWindow(args.windowId, error);
            break;
        case HackTarget::RootWindow:
            parent = WrapRootWindow(error);
            break;
    }
    if (parent == nullptr) {
        std::fprintf(stderr, "quorandel: %s\n", error.c_str());
        return 1;
    }
    if (RunSaverInside(instance, parent, args.settings) != 0) {
        // A host that went after the hack had found it ended the hack as
        // asked, before it began.
        RECT client;
        if (!GetClientRect(parent, &client)) {
            return 0;
        }
        std::fprintf(stderr, "quorandel: cannot make its window inside the window it was given\n");
        return 1;
    }
    return 0;
}
