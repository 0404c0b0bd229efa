// Opening the display, once, for the entry and the windows (display.cpp).
#pragma once

// The SDL state of the layer: the display opened by the entry. With
// `onlyDriver`, that driver or none (unless SDL_VIDEODRIVER names one).
bool OpenDisplay(const char* onlyDriver = nullptr);
