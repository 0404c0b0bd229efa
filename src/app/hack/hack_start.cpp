// Quorandel as an XScreenSaver hack: drawing inside a window that the daemon
// (or its settings' preview pane, or mate-screensaver) owns, or started by
// hand in a window of its own. (xfce4-screensaver runs hacks the same way,
// but it is not in Debian 12 and was not tried.) It never ends by itself: the
// daemon ends it with SIGTERM, and it ends by that signal, as a hack that
// leaves SIGTERM alone does, once its window is gone; the end of the window
// it draws in ends it with exit code 0. Anything it cannot start with is one
// line on stderr and a failing status.
#include "app/hack/hack_start.h"

#include <signal.h>

#include <csignal>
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

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// The module handle: any address unique to the program serves.
char g_module;

// Where the window was made but nothing could be drawn on it.
constexpr const char* kNoSurfaces = "cannot make its drawing surfaces";

// SIGTERM, as the daemon ends its hack. SDL turns it into its quit event,
// which destroys the hack's window and so ends the animation, as for the
// program; the hack notes it on the way, and once everything else of its
// end is done it ends by the signal itself. The daemon's log then tells the
// end as the one it asked for ("exited normally with SIGTERM"), where it
// calls an exit, even with 0, abnormal.
volatile std::sig_atomic_t g_terminated = 0;
struct sigaction g_sdlTermination;

void NoteTermination(int signal) {
    g_terminated = 1;
    g_sdlTermination.sa_handler(signal);
}

// SIG_BLOCK or SIG_UNBLOCK, for SIGTERM.
void MaskSigterm(int how) {
    sigset_t terminate;
    sigemptyset(&terminate);
    sigaddset(&terminate, SIGTERM);
    pthread_sigmask(how, &terminate, nullptr);
}

// Once the display is open, SDL's handler for SIGTERM is in place: the note
// goes before it, and a SIGTERM held back meanwhile (from the start of main)
// comes through. Without SDL's handler (SDL_NO_SIGNAL_HANDLERS) SIGTERM
// keeps its default action and ends the hack at once, which leaves nothing
// behind either: the server takes the window and the shared image with the
// connection.
void NoteSigtermAheadOfSdl() {
    struct sigaction current {};
    sigaction(SIGTERM, nullptr, &current);
    if ((current.sa_flags & SA_SIGINFO) == 0 && current.sa_handler != SIG_DFL &&
        current.sa_handler != SIG_IGN) {
        g_sdlTermination = current;
        struct sigaction noting = current;
        noting.sa_handler = NoteTermination;
        sigaction(SIGTERM, &noting, nullptr);
    }
    MaskSigterm(SIG_UNBLOCK);
}

// Registered first of the process's exit functions, so that it runs after
// the others (the layer's hands the keyboard focus back).
void EndByTheSignalIfTerminated() {
    if (g_terminated == 0) {
        return;
    }
#if defined(__SANITIZE_ADDRESS__)
    // The leak check would have run after this; the signal ends the process
    // before it.
    __lsan_do_leak_check();
#endif
    std::fflush(nullptr);
    std::signal(SIGTERM, SIG_DFL);
    MaskSigterm(SIG_UNBLOCK);
    std::raise(SIGTERM);
}

// Tried by hand: an ordinary window, which Escape or closing ends, as the
// program's does.
int RunInOwnWindow(HINSTANCE instance, const SaverSettings& settings) {
    SeedSaverSystem();
    RegisterWindowClass(instance, WndProc);
    HWND window = CreateWindowExW(0, L"q-orb", L"Quorandel", WS_OVERLAPPED, 0, 0, 800, 600, nullptr,
                                  nullptr, instance, nullptr);
    NoteSigtermAheadOfSdl();
    if (window == nullptr) {
        std::fprintf(stderr,
                     "quorandel: cannot open a window; start it in a desktop session, or set "
                     "DISPLAY to a running X server\n");
        return 1;
    }
    ShowWindow(window, SW_SHOW);
    ResetBodies();
    if (!RunFramesFollowingSize(window, settings)) {
        std::fprintf(stderr, "quorandel: %s\n", kNoSurfaces);
        return 1;
    }
    return 0;
}

}  // namespace

int RunHack(int argc, char** argv) {
    std::atexit(EndByTheSignalIfTerminated);
    MaskSigterm(SIG_BLOCK);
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
    NoteSigtermAheadOfSdl();
    if (parent == nullptr) {
        // A window its owner destroyed after ending the hack is no fault.
        if (g_terminated == 0) {
            std::fprintf(stderr, "quorandel: %s\n", error.c_str());
        }
        return 1;
    }
    switch (RunSaverInside(instance, parent, args.settings)) {
        case SaverEnd::Ended:
            return 0;
        case SaverEnd::NoSurfaces:
            std::fprintf(stderr, "quorandel: %s\n", kNoSurfaces);
            return 1;
        case SaverEnd::NoChild:
            break;
    }
    // A host that went after the hack had found it, or ended it with SIGTERM
    // meanwhile, ended the hack as asked, before it began.
    RECT client;
    if (g_terminated != 0 || !GetClientRect(parent, &client)) {
        return 0;
    }
    std::fprintf(stderr, "quorandel: cannot make its window inside the window it was given\n");
    return 1;
}
