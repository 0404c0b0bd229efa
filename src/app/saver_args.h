// What Windows asks of a screen saver through its command line: run full
// screen, show a preview inside a window it names, or show the settings.
// Pure text work, free of any platform: the window comes back as the number
// Windows wrote, and the entry makes a handle of it.
#pragma once

#include <cstdint>

enum class SaverMode {
    FullScreen,  // /s
    Preview,     // /p N: inside window N
    Settings,    // /c, /c:N, no argument, and anything not understood
};

struct SaverArgs {
    SaverMode mode;
    // The preview's parent, or the owner of the settings box (0: none).
    // Window handles carry 32 significant bits, even on 64-bit Windows.
    std::uint32_t window;
};

// Reads the command line after the program's name: a letter after '/' or '-'
// in either case, then for /p and /c a window number after ':' or spaces.
SaverArgs ParseSaverArgs(const char* commandLine);
