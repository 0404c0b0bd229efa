/*
 * Makes Xlib's process-wide I/O error handler end the program when a connection breaks.
 */
#include "platform/x11/display_lost.h"

#include <X11/Xlib.h>

#include "platform/window/display_driver.h"

namespace {

int EndOnIoError(Display* /*display*/) {
    EndWithDisplayLost();
}

}  // namespace

void EndWhenXDisplayIsLost() {
    XSetIOErrorHandler(EndOnIoError);
}
