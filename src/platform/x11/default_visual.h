// Which X visual our windows get. SDL would take a DirectColor visual of the
// screen's depth where the server has one, though its channels may lie
// elsewhere than those of the screen's default visual: on a BGR screen (a
// VNC desktop with a bgr888 or bgr565 pixel format) such a window showed red
// and blue swapped on every disc. The default visual is the one the screen
// itself is in, and shows our colours right.
#pragma once

// On X, before SDL opens the display: windows are made with the default
// visual of DISPLAY's screen, unless SDL has been told another one.
void AskForTheDefaultVisual();
