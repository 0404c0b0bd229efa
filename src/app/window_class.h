// The window class of every Quorandel window, "q-orb", by which desktops tie a
// running window to its launcher; each form registers it with its own
// procedure.
#pragma once

#include "platform/win32.h"

// Registers "q-orb" with `proc`: black background, arrow cursor. False when
// it could not be registered.
bool RegisterWindowClass(HINSTANCE instance, WNDPROC proc);
