// What the backend asks of the page's script (the page object that
// res/web/page.js hands the module), in the page's own terms: CSS pixels
// turned into real ones, DOM keys into virtual-key codes. Where no page is
// there (Node.js), each answers as an empty screen would.
#pragma once

#include <cstdint>

extern "C" {

// Gives the canvas the page's size in real pixels, when that changed since
// the last call; whether it did.
int PageFollowSize();
// The canvas's size in real pixels; 0 without a page.
int PageWidth();
int PageHeight();
// The next key the page took in: down, repeat, virtual key, scan code and
// time in `key`; 0 when there is none.
int PageNextKey(std::int32_t* key);
// Shows the rectangle (x, y, w, h) of the RGBA pixels `rgba`, width x height.
void PagePut(const std::uint32_t* rgba, int width, int height, int x, int y, int w, int h);
// Whether the pointer shows: hidden, it still shows while it moves.
void PageShowCursor(int shown);
// Waits `milliseconds`, and while the page is hidden until it shows again.
void PagePause(unsigned milliseconds);
}
