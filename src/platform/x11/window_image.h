// Pixels for an X window whose visual SDL's own window surface does not take:
// 10 bits a channel (a 30-bit screen, as 10-bit monitors have). The image has
// the visual's format, one SDL knows how to convert to, and is shared with
// the X server where the server allows it, as SDL's own surfaces are.
#pragma once

#include <cstdint>

struct SDL_Window;
struct SDL_Rect;

struct X11WindowImage;

// Where the image keeps its pixels, in what format.
struct ImagePixels {
    std::uint8_t* pixels = nullptr;
    int pitch = 0;  // bytes from one row to the next
    std::uint32_t format = 0;  // an SDL pixel format
};

// An image as large as the window, or nullptr where the window is not on X
// or its visual is none this can fill.
X11WindowImage* CreateX11WindowImage(SDL_Window* window, int width, int height);
void DestroyX11WindowImage(X11WindowImage* image);

ImagePixels PixelsOf(const X11WindowImage& image);

// Shows those rectangles of the image on its window.
void PutX11WindowImage(X11WindowImage& image, const SDL_Rect* rects, int count);
