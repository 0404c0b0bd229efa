// Every display backend of the layer, and the one its windows go through:
// like SDL's own list of video drivers, the one place that names them all.
// One today, over SDL2 (with our own presentation on X and Wayland); a
// display without SDL (a browser's canvas, say) would fill the same tables
// (window/display_driver.h) and be named here.
//
// Linked as an object into everything that links the layer, so the choice
// is made before main, before anything asks for a window.
#include "platform/sdl/sdl_driver.h"

namespace {

const DisplayDriver* const kBootstrap[] = {&kSdlDisplayDriver};

// The first of the list: the one backend this build has.
[[maybe_unused]] const bool g_connected = (ConnectDisplayDriver(*kBootstrap[0]), true);

}  // namespace
