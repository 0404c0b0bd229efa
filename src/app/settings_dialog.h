// quorandel.scr's settings dialog (/c): the frame rate, the trails' length,
// the bodies' size and the frame-rate display, read from the registry and
// kept there on OK. Windows only.
#pragma once

#include "platform/win32.h"

// Shows the dialog, owned by `owner` (or by none when it is NULL or no
// window), until OK or Cancel; returns 0.
int ShowSettingsDialog(HINSTANCE instance, HWND owner);
