// Xlib requests whose failure the layer expects and handles (the window
// that had the focus, or another client's window, gone meanwhile), instead
// of Xlib's default handler ending the process.
#pragma once

#include <X11/Xlib.h>

#include <functional>

// Whether the requests that `send` makes all succeed on the server.
bool SucceedsOnServer(Display* display, const std::function<void()>& send);
