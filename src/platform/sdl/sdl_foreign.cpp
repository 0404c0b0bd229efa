// Foreign parents need SDL's video on X11, even where a Wayland display is
// there too: the parent is an X window (the daemons run on X, or on
// Xwayland). The X backend does the rest (x11/foreign_children.h).
#include <SDL.h>

#include <string>

#include "platform/sdl/sdl_window.h"
#include "platform/x11/foreign_children.h"

namespace {

bool OnX(std::string& error) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && !OpenSdlDisplay("x11")) {
        error = std::string("cannot open the X display (") + SDL_GetError() + ")";
        return false;
    }
    if (std::string(SDL_GetCurrentVideoDriver()) != "x11") {
        error = "a window of another program can only be drawn in on an X display";
        return false;
    }
    return true;
}

}  // namespace

bool WatchSdlForeign(unsigned long id, std::string& error) {
    return OnX(error) && WatchForeignWindow(id, error);
}

bool SdlForeignRoot(unsigned long& id, std::string& error) {
    return OnX(error) && ForeignRootWindow(id, error);
}
