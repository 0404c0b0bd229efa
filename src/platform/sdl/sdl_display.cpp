// Opening the display. SDL would quietly fall back to an invisible offscreen
// driver when no display is there, and the program would animate where nobody
// can see it or press Escape, or take a text console's devices; so only X and
// Wayland are tried, and the other drivers are used only when asked for by
// name (SDL_VIDEODRIVER=offscreen, as tests and benchmarks do).
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/sdl/logical_pixels.h"
#include "platform/sdl/sdl_window.h"
#include "platform/wayland/seat.h"
#include "platform/x11/default_visual.h"
#include "platform/x11/display_lost.h"

namespace {

void SetPresentationHints() {
    // A Win32 top-most window neither stops the screen saver nor minimises
    // when it loses the focus.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // The program's one window is borderless: no decoration library (which
    // complains on stderr where it finds no plugins) is wanted on Wayland.
    SDL_SetHint(SDL_HINT_VIDEO_WAYLAND_ALLOW_LIBDECOR, "0");
}

// How SDL makes a window surface where it makes one (the offscreen driver
// that tests and benchmarks ask for): straight in memory. SDL's default GL
// path would start a software renderer with a crowd of threads on machines
// without a GPU. On X and Wayland the layer presents by itself and SDL makes
// no window surface at all (sdl_pixel_routes.cpp).
void SetFramebufferHint() {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

// What every open does once SDL's video is up.
void Started() {
    SetFramebufferHint();
    WatchSdlWindowSizes();
}

// On X, before SDL opens the display: windows are made with the default
// visual of DISPLAY's screen (x11/default_visual.h), unless SDL has been
// told another one.
void AskForTheDefaultVisual() {
    const char* chosen = SDL_GetHint(SDL_HINT_VIDEO_X11_WINDOW_VISUALID);
    unsigned long visual = 0;
    if ((chosen != nullptr && *chosen != 0) || !DefaultVisualId(visual)) {
        return;
    }
    char id[32];
    std::snprintf(id, sizeof id, "0x%lx", visual);
    SDL_SetHint(SDL_HINT_VIDEO_X11_WINDOW_VISUALID, id);
}

// The drivers a user can see the program on and reach it with a key: an X
// server's and a Wayland compositor's. SDL's others show nothing (offscreen,
// dummy, evdev) or take the console's own devices (KMSDRM, fbdev, DirectFB),
// which belong to the session on that console: on a text console the program
// says that it has no display and touches none of them. Any of them can still
// be asked for by name. Wayland finds a display named by its socket's name
// only in XDG_RUNTIME_DIR, and complains on stderr without it; a
// WAYLAND_DISPLAY of a whole path needs no such directory.
bool Tried(const char* driver) {
    if (std::strcmp(driver, "x11") == 0) {
        return true;
    }
    if (std::strcmp(driver, "wayland") != 0) {
        return false;
    }
    const char* socket = std::getenv("WAYLAND_DISPLAY");
    const bool wholePath = socket != nullptr && socket[0] == '/';
    return std::getenv("XDG_RUNTIME_DIR") != nullptr || wholePath;
}

// Starts SDL's video on `driver` (SDL_VIDEODRIVER's or the hint's), with
// our X windows' visual chosen first where that is X11.
bool StartVideo(const char* driver) {
    if (SDL_strcasecmp(driver, "x11") == 0) {
        AskForTheDefaultVisual();
    }
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

}  // namespace

bool OpenSdlDisplay(const char* onlyDriver) {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        return true;
    }
    SetPresentationHints();
    EndWhenXDisplayIsLost();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (asked != nullptr && *asked != 0) {
        if (!StartVideo(asked)) {
            return false;
        }
        Started();
        return true;
    }
    if (onlyDriver != nullptr) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, onlyDriver);
        if (!StartVideo(onlyDriver)) {
            return false;
        }
        Started();
        return true;
    }
    bool seatless = false;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* driver = SDL_GetVideoDriver(i);
        if (!Tried(driver)) {
            continue;
        }
        if (std::strcmp(driver, "wayland") == 0 && !WaylandOffersASeat()) {
            seatless = true;
            continue;
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
        if (StartVideo(driver)) {
            Started();
            return true;
        }
    }
    SDL_SetError(seatless ? "the Wayland display has no seat, no keyboard or pointer"
                          : "no display could be opened");
    return false;
}

bool SdlDisplayIsOpen() {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

const char* SdlError() {
    return SDL_GetError();
}

bool SdlPrimarySize(int& width, int& height) {
    SDL_Rect screen;
    if (SDL_GetDisplayBounds(0, &screen) != 0) {
        return false;
    }
    // Our sizes are real pixels; SDL's may be logical ones (logical_pixels.h).
    width = screen.w * PixelsPerLogicalPixel();
    height = screen.h * PixelsPerLogicalPixel();
    return true;
}

void ShowSdlCursor(bool shown) {
    SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}
