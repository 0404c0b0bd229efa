// The X server going away under the program is told by Xlib's I/O error
// handler, on whichever of the layer's connections notices first.
#pragma once

// Installs the handler, which ends the process as a lost display does
// (EndWithDisplayLost). Once, as the display opens.
void EndWhenXDisplayIsLost();
