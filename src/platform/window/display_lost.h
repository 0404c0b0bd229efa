// A display that goes away under the program (its X server or Wayland
// compositor ended) is no close of the window: the program says so in one
// line and ends with status 1, as nothing it could draw would be seen again.
#pragma once

// Ends the process that way when the X connection breaks, whichever of the
// layer's connections notices first. Installed once, as the display opens.
void EndWhenXDisplayIsLost();

// Ends the process that way if the quit SDL reports came from a broken
// Wayland connection; a quit asked for (a signal, the session) returns.
void EndIfWaylandDisplayIsLost();
