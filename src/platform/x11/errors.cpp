/*
 * Swaps in an error handler that only sets a flag.
 */
#include "platform/x11/errors.h"

namespace {

bool g_failed = false;

int NoteError(Display* /*display*/, XErrorEvent* /*event*/) {
    g_failed = true;
    return 0;
}

}  // namespace

bool SucceedsOnServer(Display* display, const std::function<void()>& send) {
    // Each sync waits for outstanding errors: earlier requests' reach the previous handler, those
    // of `send` ours.
    XSync(display, False);
    g_failed = false;
    auto* previous = XSetErrorHandler(NoteError);
    send();
    XSync(display, False);
    XSetErrorHandler(previous);
    return !g_failed;
}
