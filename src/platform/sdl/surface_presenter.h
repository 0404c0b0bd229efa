// A window's pixels in SDL's window surface, presented by SDL: where that
// surface is XRGB the window's surface draws straight into it; another
// format, our pixels are kept in a shadow, converted by SDL_ConvertPixels at
// each present.
#pragma once

#include "platform/window/display_driver.h"

struct SDL_Window;

// False where SDL makes no window surface, or one of a palette.
bool AttachSdlSurface(SDL_Window* window, Presentation& presentation);
