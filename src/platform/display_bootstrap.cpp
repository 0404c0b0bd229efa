// Every display backend of the layer, and the one its windows go through:
// like SDL's own list of video drivers, the one place that names them all.
// On Linux one, over SDL2 (with our own presentation on X and Wayland); in
// a browser the page's canvas (browser/), which fills the same tables
// (window/display_driver.h) without SDL.
//
// Linked as an object into everything that links the layer, so the choice
// is made before main, before anything asks for a window.
#if defined(__EMSCRIPTEN__)
#include "platform/browser/browser_driver.h"
#else
#include "platform/sdl/sdl_driver.h"
#endif

namespace {

#if defined(__EMSCRIPTEN__)
const DisplayDriver* const kBootstrap[] = {&kBrowserDisplayDriver};
#else
const DisplayDriver* const kBootstrap[] = {&kSdlDisplayDriver};
#endif

// The first of the list: the one backend this build has.
[[maybe_unused]] const bool g_connected = (ConnectDisplayDriver(*kBootstrap[0]), true);

}  // namespace
