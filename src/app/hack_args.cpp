#include "app/hack_args.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

namespace {

// Both spellings of an option: one dash, as XScreenSaver's own hacks take
// them, and two.
bool IsOption(const char* arg, const char* name) {
    if (arg[0] != '-') {
        return false;
    }
    const char* rest = arg[1] == '-' ? arg + 2 : arg + 1;
    return std::strcmp(rest, name) == 0;
}

// A window id, as XScreenSaver's daemon and settings write it (0x and hex
// digits) or as xwininfo -int prints it (decimal), with any blanks around it,
// that fits an X resource id (29 bits are used, 32 allowed); 0 for anything
// else, since 0 names no window. A decimal with a leading zero is refused:
// it could be meant as octal or as hex without its 0x, and read as decimal
// it would name another window.
unsigned long WindowIdFrom(const char* text) {
    if (text == nullptr) {
        return 0;
    }
    constexpr const char* kBlanks = " \t\n";
    std::string id(text);
    const std::size_t first = id.find_first_not_of(kBlanks);
    if (first == std::string::npos) {
        return 0;
    }
    id = id.substr(first, id.find_last_not_of(kBlanks) - first + 1);
    if (id[0] == '-' || id[0] == '+') {
        return 0;
    }
    const bool hex = id[0] == '0' && id.size() > 1 && (id[1] == 'x' || id[1] == 'X');
    if ((hex && id.size() == 2) || (!hex && id[0] == '0' && id.size() > 1)) {
        return 0;
    }
    errno = 0;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(id.c_str(), &end, hex ? 16 : 10);
    if (errno != 0 || *end != 0 || value > 0xFFFFFFFFull) {
        return 0;
    }
    return static_cast<unsigned long>(value);
}

HackArgs Invalid(std::string error) {
    return {HackTarget::Invalid, 0, std::move(error)};
}

}  // namespace

const char kHackHelp[] =
    "usage: quorandel [--root | --window-id ID | --help]\n"
    "Quorandel's screen saver for XScreenSaver: three bodies under gravity, with fading trails.\n"
    "  --root          draw on the window in $XSCREENSAVER_WINDOW, or on the root window\n"
    "  --window-id ID  draw on the X window ID (0x and hex digits, or decimal), as a preview\n"
    "  --help          print this and end\n"
    "With neither, it opens a window of its own, which Escape or closing ends. One dash may\n"
    "stand for two. XScreenSaver ends it with SIGTERM.\n";

HackArgs ParseHackArgs(int argc, const char* const* argv, const char* saverWindow) {
    bool root = false;
    const char* windowIdText = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (IsOption(argv[i], "help")) {
            return {HackTarget::Help, 0, {}};
        }
        if (IsOption(argv[i], "root")) {
            root = true;
        } else if (IsOption(argv[i], "window-id")) {
            if (i + 1 >= argc) {
                return Invalid("--window-id needs a window id");
            }
            windowIdText = argv[++i];
        } else {
            return Invalid(std::string("unknown argument \"") + argv[i] +
                           "\" (it takes --root, --window-id ID or --help)");
        }
    }
    if (windowIdText != nullptr) {
        const unsigned long id = WindowIdFrom(windowIdText);
        if (id == 0) {
            return Invalid(std::string("\"") + windowIdText + "\" is not a window id");
        }
        return {HackTarget::ForeignWindow, id, {}};
    }
    if (!root) {
        return {HackTarget::OwnWindow, 0, {}};
    }
    if (saverWindow == nullptr) {
        return {HackTarget::RootWindow, 0, {}};
    }
    const unsigned long id = WindowIdFrom(saverWindow);
    if (id == 0) {
        return Invalid(std::string("XSCREENSAVER_WINDOW=\"") + saverWindow +
                       "\" is not a window id");
    }
    return {HackTarget::ForeignWindow, id, {}};
}
