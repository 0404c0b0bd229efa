#include "platform/x11/visual_format.h"

#include <SDL.h>

std::uint32_t PixelFormatOfVisual(const Visual& visual, int depth) {
    if (visual.c_class != TrueColor && visual.c_class != DirectColor) {
        return SDL_PIXELFORMAT_UNKNOWN;
    }
    const auto red = static_cast<Uint32>(visual.red_mask);
    const auto green = static_cast<Uint32>(visual.green_mask);
    const auto blue = static_cast<Uint32>(visual.blue_mask);
    // SDL knows 2-10-10-10 only with the two spare bits as its alpha; they
    // show nothing at depth 30.
    const Uint32 spare = depth == 30 ? ~(red | green | blue) : 0;
    return SDL_MasksToPixelFormatEnum(depth > 16 ? 32 : 16, red, green, blue, spare);
}
