// Which X visual our windows get. SDL would take a DirectColor visual of the
// screen's depth where the server has one, though its channels may lie
// elsewhere than those of the screen's default visual: on a BGR screen (a
// VNC desktop with a bgr888 or bgr565 pixel format) such a window showed red
// and blue swapped on every disc. The default visual is the one the screen
// itself is in, and shows our colours right.
#pragma once

// The default visual of DISPLAY's screen, as its id; false where there is no
// X display to ask.
bool DefaultVisualId(unsigned long& id);
