// How a window's pixels reach the screen. We always draw in 32-bit XRGB;
// where the screen takes another format, the rows that a present shows are
// converted on their way, so a screen in our format costs nothing more.
#pragma once

#include <cstdint>
#include <vector>

struct SDL_Surface;
struct X11WindowImage;
struct WaylandWindowBuffers;

enum class PixelRoute : std::uint8_t {
    Unattached,  // nothing puts pixels on the window
    Direct,     // SDL's window surface is XRGB: we draw straight into it
    Converted,  // SDL's window surface has another format: converted by SDL
    XImage,           // on X, our image of the window in XRGB: we draw straight into it
    XImageConverted,  // on X, our image in another layout: converted into it
    WaylandBuffers,   // on Wayland, buffers of ours, copied into from a shadow
};

struct WindowPixels {
    PixelRoute route = PixelRoute::Unattached;
    // What the route was attached to, to notice when SDL replaces it (a
    // resize makes a new window surface).
    const SDL_Surface* sdlSurface = nullptr;
    const void* shownPixels = nullptr;
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> converted;  // our pixels, where the screen's differ
    X11WindowImage* image = nullptr;       // owned; the X image routes only
    WaylandWindowBuffers* buffers = nullptr;  // owned; the Wayland route only
    // A present that found the image still being read by the server: the
    // next one shows the whole window.
    bool owesWholePut = false;
};
