// SDL's events as the window part takes them in, the word SDL gives when a
// window's size changed, and the pause between frames, which on X watches
// SDL's connection (x11/input_waiting.h).
#include <SDL.h>

#include "platform/sdl/sdl_window.h"
#include "platform/wayland/display_lost.h"
#include "platform/x11/input_waiting.h"

namespace {

UINT VirtualKey(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) {
        return 'A' + (key - SDLK_a);
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        return '0' + (key - SDLK_0);
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        return VK_F1 + (key - SDLK_F1);
    }
    switch (key) {
        case SDLK_ESCAPE:
            return VK_ESCAPE;
        case SDLK_RETURN:
            return VK_RETURN;
        case SDLK_SPACE:
            return VK_SPACE;
        case SDLK_TAB:
            return VK_TAB;
        case SDLK_BACKSPACE:
            return VK_BACK;
        case SDLK_LEFT:
            return VK_LEFT;
        case SDLK_RIGHT:
            return VK_RIGHT;
        case SDLK_UP:
            return VK_UP;
        case SDLK_DOWN:
            return VK_DOWN;
        default:
            return 0xFF;  // a key with no virtual-key code here
    }
}

HWND OwnerOf(std::uint32_t sdlId) {
    const DisplayWindow* window = SdlWindowFromId(sdlId);
    return window != nullptr ? window->owner : nullptr;
}

// Called as SDL sends the event, before anything draws again: a window whose
// size changed has a new window surface from SDL (the old one is freed) or
// needs pixels of the new size on our own routes.
int OnSizeChanged(void* /*data*/, SDL_Event* event) {
    if (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        if (HWND owner = OwnerOf(event->window.windowID)) {
            PresentationLost(owner);
        }
    }
    return 0;
}

}  // namespace

void WatchSdlWindowSizes() {
    SDL_AddEventWatch(OnSizeChanged, nullptr);
}

void PumpSdlEvents(DisplayWindow* first) {
    // SDL's pump is left out where its X connection has nothing for it, but
    // runs every few calls whatever: it also turns a SIGINT or SIGTERM into
    // its quit event, and does SDL's other periodic work.
    static unsigned skipped = 0;
    constexpr unsigned kMostSkipped = 7;
    const bool waiting = first == nullptr || first->x11 == nullptr || X11InputWaiting(*first->x11);
    if (skipped < kMostSkipped && !waiting) {
        ++skipped;
    } else {
        skipped = 0;
        // SDL's pump would dispatch what a compositor that went sent last.
        EndIfWaylandDisplayIsLost(first != nullptr ? first->wayland : nullptr);
        SDL_PumpEvents();
    }
}

bool NextSdlEvent(DisplayWindow* first, DisplayEvent& out) {
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) {
            out = DisplayEvent{};
            out.kind = DisplayEvent::Kind::Key;
            out.window = OwnerOf(event.key.windowID);
            out.down = event.type == SDL_KEYDOWN;
            out.repeat = event.key.repeat != 0;
            out.virtualKey = VirtualKey(event.key.keysym.sym);
            out.scanCode = event.key.keysym.scancode;
            out.time = event.key.timestamp;
            return true;
        }
        if (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_CLOSE ||
                                              event.window.event == SDL_WINDOWEVENT_EXPOSED)) {
            out = DisplayEvent{};
            out.kind = event.window.event == SDL_WINDOWEVENT_CLOSE ? DisplayEvent::Kind::Close
                                                                   : DisplayEvent::Kind::Exposed;
            out.window = OwnerOf(event.window.windowID);
            return true;
        }
        // Moved, perhaps onto another monitor; on Wayland, where a window has
        // no position, SDL says so as its surface enters an output.
        if (event.type == SDL_WINDOWEVENT &&
            (event.window.event == SDL_WINDOWEVENT_MOVED ||
             event.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED)) {
            out = DisplayEvent{};
            out.kind = DisplayEvent::Kind::Moved;
            out.window = OwnerOf(event.window.windowID);
            return true;
        }
        if (event.type == SDL_QUIT) {
            // SDL turns a broken Wayland connection into the same quit as a
            // signal: that one ends the process here.
            EndIfWaylandDisplayIsLost(first != nullptr ? first->wayland : nullptr);
            out = DisplayEvent{};
            out.kind = DisplayEvent::Kind::Quit;
            return true;
        }
    }
    return false;
}

void PauseSdl(DisplayWindow* first, unsigned milliseconds) {
    if (first != nullptr && first->x11 != nullptr) {
        X11PauseWatchingInput(*first->x11, milliseconds);
    } else {
        SDL_Delay(milliseconds);
    }
}
