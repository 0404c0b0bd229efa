// Where a screen keeps each channel of a pixel, and our XRGB pixels put there:
// a screen of any channel order and width (RGB or BGR; 8, 5/6/5, 5/5/5 or 10
// bits a channel) takes the rows a frame changed, converted on the way.
#pragma once

#include <cstdint>

struct Surface;
struct PixelRect;

struct ChannelPlace {
    int shift = 0;  // the lowest bit of the channel in the screen's pixel
    int bits = 0;   // how wide it is
};

struct PixelLayout {
    int bytesPerPixel = 0;  // 2 or 4; 0 for a layout nothing here fills
    ChannelPlace red;
    ChannelPlace green;
    ChannelPlace blue;
};

// The layout of pixels `bitsPerPixel` wide with these channel masks; its
// bytesPerPixel is 0 unless every mask is one run of 1 to 16 bits and the
// pixel 16 or 32 bits wide.
PixelLayout LayoutFromMasks(int bitsPerPixel, std::uint32_t redMask, std::uint32_t greenMask,
                            std::uint32_t blueMask);

// Whether the layout is our own XRGB, which needs no converting.
bool IsOurLayout(const PixelLayout& layout);

// Converts `rect` of `from` into the pixels at `to` (rows `toPitch` bytes
// apart, the same place as on `from`). A channel narrower than ours keeps our
// top bits; a wider one takes ours in its top bits.
void ConvertRect(const Surface& from, const PixelRect& rect, const PixelLayout& layout,
                 std::uint8_t* to, int toPitch);
