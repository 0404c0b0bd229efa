/*
 * Reads the default visual's ID over a short-lived connection of its own and passes it to SDL as a
 * hint.
 */
#include "platform/x11/default_visual.h"

#include <SDL.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

void AskForTheDefaultVisual() {
    const char* chosen = SDL_GetHint(SDL_HINT_VIDEO_X11_WINDOW_VISUALID);
    if (std::getenv("DISPLAY") == nullptr || (chosen != nullptr && *chosen != 0)) {
        return;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return;  // SDL says why, if it cannot open it either
    }
    char id[32];
    std::snprintf(id, sizeof id, "0x%lx",
                  XVisualIDFromVisual(DefaultVisual(display, DefaultScreen(display))));
    XCloseDisplay(display);
    // SDL keeps its own copy of the string, so the local buffer may end here.
    SDL_SetHint(SDL_HINT_VIDEO_X11_WINDOW_VISUALID, id);
}
