// What the SDL backend does, named once for the window part.
#include "platform/sdl/sdl_driver.h"

#include "platform/sdl/sdl_window.h"
#include "platform/x11/foreign_children.h"

const DisplayDriver kSdlDisplayDriver = {
    {OpenSdlDisplay, SdlDisplayIsOpen, SdlError, SdlPrimarySize, ShowSdlCursor, PauseSdl},
    {CreateSdlTopLevel, CreateSdlChild, DestroySdlWindow, ShowSdlWindow, SdlWindowSize,
     SdlWindowMonitors, AttachSdlPixels, RememberSdlFocus, HandBackSdlFocus},
    {PumpSdlEvents, NextSdlEvent},
    {WatchSdlForeign, SdlForeignRoot, ForeignWindowSize, PumpForeignEvents},
};
