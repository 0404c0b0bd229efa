// What XScreenSaver and the desktops' savers ask of a hack through its
// arguments and environment: draw on a window they own, on the root window,
// or (started by hand) in a window of its own. Pure text work.
#pragma once

#include <string>

#include "app/saver_settings.h"

enum class HackTarget {
    OwnWindow,      // nothing named: an ordinary window, to try it by hand
    ForeignWindow,  // the window of `windowId`
    RootWindow,     // --root without $XSCREENSAVER_WINDOW
    Help,           // --help: print kHackHelp and end
    Invalid,        // `error` says why
};

struct HackArgs {
    HackTarget target;
    unsigned long windowId;  // an X window id, for ForeignWindow
    std::string error;       // for Invalid: one line, without the program's name
    SaverSettings settings;  // the defaults, but for the options given
};

// What --help prints: the options, and where the hack draws without them.
extern const char kHackHelp[];

// Reads --help / -help (which wins over anything after it), --root / -root and
// --window-id ID / -window-id ID (ID in hex 0x... or decimal without a leading
// zero, blanks around it ignored; it wins over --root), and the settings:
// --delay MICROSECONDS, --trail N, --size PERCENT (decimal digits within the
// setting's range, the last one given counting) and --fps. `saverWindow` is
// $XSCREENSAVER_WINDOW, or nullptr when it is not set; --root draws on it when
// it is.
HackArgs ParseHackArgs(int argc, const char* const* argv, const char* saverWindow);
