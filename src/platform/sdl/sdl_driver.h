// The SDL backend's tables: windows, events, the clock and the display over
// SDL2, with our own presentation on X and Wayland.
#pragma once

#include "platform/window/display_driver.h"

extern const DisplayDriver kSdlDisplayDriver;
