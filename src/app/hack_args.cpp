#include "app/hack_args.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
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

// A window id, hex with 0x or decimal, that fits an X resource id (29 bits
// are used, 32 allowed); 0 for anything else, since 0 names no window.
unsigned long WindowIdFrom(const char* text) {
    if (text == nullptr || *text == 0 || *text == '-' || *text == '+' || *text == ' ') {
        return 0;
    }
    const bool hex = text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    if (hex && text[2] == 0) {
        return 0;
    }
    errno = 0;
    char* end = nullptr;
    const unsigned long long id = std::strtoull(text, &end, hex ? 16 : 10);
    if (errno != 0 || *end != 0 || id > 0xFFFFFFFFull) {
        return 0;
    }
    return static_cast<unsigned long>(id);
}

HackArgs Invalid(std::string error) {
    return {HackTarget::Invalid, 0, std::move(error)};
}

}  // namespace

HackArgs ParseHackArgs(int argc, const char* const* argv, const char* saverWindow) {
    bool root = false;
    const char* windowIdText = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (IsOption(argv[i], "root")) {
            root = true;
        } else if (IsOption(argv[i], "window-id")) {
            if (i + 1 >= argc) {
                return Invalid("--window-id needs a window id");
            }
            windowIdText = argv[++i];
        } else {
            return Invalid(std::string("unknown argument \"") + argv[i] +
                           "\" (it takes --root or --window-id ID)");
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
