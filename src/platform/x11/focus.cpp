// The keyboard focus on X, given back. Showing the window takes the focus
// (SDL sets it on the window); on a server without a window manager nobody
// moves it on when the window goes, so it would fall to None and the
// terminal that started the program, or another copy of it, would get no
// keys.
#include "platform/x11/focus.h"

#include <X11/Xlib.h>

#include "platform/x11/errors.h"
#include "platform/x11/window_state.h"

void RememberFocus(X11Window& x) {
    if (x.display == nullptr) {
        return;
    }
    Window focus = None;
    int revertTo = 0;
    XGetInputFocus(x.display, &focus, &revertTo);
    // Focus on None takes no keys at all: what follows the pointer is better.
    x.focusBefore = focus == None ? PointerRoot : focus;
}

void HandBackFocus(X11Window& x) {
    if (x.display == nullptr || x.focusBefore == None) {
        return;
    }
    Window focus = None;
    int revertTo = 0;
    XGetInputFocus(x.display, &focus, &revertTo);
    if (focus != x.window) {
        return;  // the user or a window manager has put it elsewhere
    }
    // The window that had it may be gone or hidden since; then the pointer's.
    const Window before = x.focusBefore;
    if (before == PointerRoot || !SucceedsOnServer(x.display, [&] {
            XSetInputFocus(x.display, before, RevertToPointerRoot, CurrentTime);
        })) {
        XSetInputFocus(x.display, PointerRoot, RevertToPointerRoot, CurrentTime);
    }
    XSync(x.display, False);
}
