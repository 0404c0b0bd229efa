// What the X room keeps for each window of the layer: no X types, so that the
// window record can hold it without including Xlib.
#pragma once

struct X11WindowState {
    unsigned long focusBefore = 0;  // where the keyboard was before the window took it
    // A child in a foreign window (platform/foreign_window.h), or the
    // foreign window itself: its X window, and whether that is ours to map
    // and destroy.
    unsigned long xid = 0;
    bool ownsX = false;
};
