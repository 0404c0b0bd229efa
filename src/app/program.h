// The program once the seed of its first system is set: a top-most borderless
// window over the whole screen, no cursor, the system, and the frame loop
// until Escape or a close; returns the process's exit code.
#pragma once

#include "platform/win32.h"

int RunProgram(HINSTANCE instance, int nCmdShow);
