/*
 * Turns the hack's argument list into one HackArgs value. The loop takes arguments from left to
 * right and stops at the first help request or error, so nothing after that is looked at. Numeric
 * options share one table and one branch, which write straight into the settings. Where to draw is
 * settled only after the loop, so the order of the window options among themselves and the
 * settings does not matter.
 */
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
    // At most two dashes are dropped: "---root" leaves "-root", which matches no option.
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
    // strtoull accepts a sign and negates in unsigned arithmetic, so "-18446744073709551615" would
    // come out as window 1.
    if (id[0] == '-' || id[0] == '+') {
        return 0;
    }
    const bool hex = id[0] == '0' && id.size() > 1 && (id[1] == 'x' || id[1] == 'X');
    // Refuses a bare "0x" and decimals such as "012"; a lone "0" passes here and gives 0, the
    // refusal value, by itself.
    if ((hex && id.size() == 2) || (!hex && id[0] == '0' && id.size() > 1)) {
        return 0;
    }
    // strtoull sets errno on overflow but never clears it, so an older error would otherwise
    // refuse a good id.
    errno = 0;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(id.c_str(), &end, hex ? 16 : 10);
    // The end pointer catches text without digits and leftovers as in "12ab"; the limit matters
    // because the parsed type is wider than 32 bits. 0xFFFFFFFF still passes.
    if (errno != 0 || *end != 0 || value > 0xFFFFFFFFull) {
        return 0;
    }
    return static_cast<unsigned long>(value);
}

HackArgs Invalid(std::string error) {
    return {HackTarget::Invalid, 0, std::move(error), {}};
}

// A setting's value: decimal digits only (no sign, no blanks), within
// [low, high]; false for anything else.
bool SettingFrom(const char* text, int low, int high, int& value) {
    // Nine digits reach 999999999 at most, which fits even a 32-bit long, so strtol cannot
    // overflow. Leading zeros count towards the nine: "007" is 7, but "0000000007" is refused.
    if (text[0] == 0 || std::strspn(text, "0123456789") != std::strlen(text) ||
        std::strlen(text) > 9) {
        return false;
    }
    const long number = std::strtol(text, nullptr, 10);
    if (number < low || number > high) {
        return false;
    }
    value = static_cast<int>(number);
    return true;
}

struct NumberOption {
    const char* name;
    const char* unit;
    int low;
    int high;
    // A pointer to member lets a single branch of the parser store any of these numbers in its own
    // setting.
    int SaverSettings::*field;
};

// A new row is enough for the parser to accept another numeric option; the usage line and
// description in kHackHelp are separate text.
constexpr NumberOption kNumberOptions[] = {
    {"delay", "microseconds", kMinDelay, kMaxDelay, &SaverSettings::delayMicroseconds},
    {"trail", "", kMinTrail, kMaxTrail, &SaverSettings::trail},
    {"size", "percent", kMinSize, kMaxSize, &SaverSettings::sizePercent},
};

// The result points into the constant table, so it stays valid; nullptr means that the argument is
// no numeric option.
const NumberOption* NumberOptionNamed(const char* arg) {
    for (const NumberOption& option : kNumberOptions) {
        if (IsOption(arg, option.name)) {
            return &option;
        }
    }
    return nullptr;
}

}  // namespace

// Ranges and defaults are spelled out here as text, so a change to them in saver_settings.h has to
// be repeated by hand.
const char kHackHelp[] =
    "usage: quorandel [--root | --window-id ID | --help] [--delay MICROSECONDS] [--trail N]\n"
    "                 [--size PERCENT] [--fps]\n"
    "Quorandel's screen saver for XScreenSaver: three bodies under gravity, with fading trails.\n"
    "  --root            draw on the window in $XSCREENSAVER_WINDOW, or on the root window\n"
    "  --window-id ID    draw on the X window ID (0x and hex digits, or decimal), as a preview\n"
    "  --help            print this and end\n"
    "  --delay MICROSECONDS  the pause after each frame, 0 to 100000 (10000); each frame is\n"
    "                    ten steps of the bodies, so a longer pause slows them down\n"
    "  --trail N         the trails' length, 1 (the program's, about a third of a second)\n"
    "                    to 8 (several seconds) (1)\n"
    "  --size PERCENT    the discs' size against the program's, 100 to 400 (100)\n"
    "  --fps             show the frames per second in the top left corner\n"
    "With neither, it opens a window of its own, which Escape or closing ends. One dash may\n"
    "stand for two. XScreenSaver ends it with SIGTERM.\n";

HackArgs ParseHackArgs(int argc, const char* const* argv, const char* saverWindow) {
    bool root = false;
    const char* windowIdText = nullptr;
    SaverSettings settings;
    for (int i = 1; i < argc; ++i) {
        // An error before it still comes first: "--bogus --help" reports the unknown argument.
        if (IsOption(argv[i], "help")) {
            return {HackTarget::Help, 0, {}, {}};
        }
        if (IsOption(argv[i], "root")) {
            root = true;
        } else if (IsOption(argv[i], "window-id")) {
            if (i + 1 >= argc) {
                return Invalid("--window-id needs a window id");
            }
            // Takes the next argument whatever it looks like, so "--window-id --root" is later
            // refused with "--root" as the id. Only the last id given is checked, after the loop.
            windowIdText = argv[++i];
        } else if (IsOption(argv[i], "fps")) {
            settings.showFps = true;
        } else if (const NumberOption* option = NumberOptionNamed(argv[i])) {
            // Reads "0 to 100000 microseconds" for the delay and just "1 to 8" for the trail,
            // which has no unit.
            const std::string range = std::to_string(option->low) + " to " +
                                      std::to_string(option->high) +
                                      (option->unit[0] != 0 ? " " : "") + option->unit;
            if (i + 1 >= argc) {
                return Invalid(std::string("--") + option->name + " needs a number, " + range);
            }
            ++i;
            if (!SettingFrom(argv[i], option->low, option->high, settings.*option->field)) {
                return Invalid(std::string("--") + option->name + " takes a whole number " + range +
                               ", not \"" + argv[i] + "\"");
            }
        } else {
            return Invalid(std::string("unknown argument \"") + argv[i] +
                           "\" (see --help for the options)");
        }
    }
    if (windowIdText != nullptr) {
        const unsigned long id = WindowIdFrom(windowIdText);
        if (id == 0) {
            return Invalid(std::string("\"") + windowIdText + "\" is not a window id");
        }
        return {HackTarget::ForeignWindow, id, {}, settings};
    }
    if (!root) {
        return {HackTarget::OwnWindow, 0, {}, settings};
    }
    if (saverWindow == nullptr) {
        return {HackTarget::RootWindow, 0, {}, settings};
    }
    // A variable that is set but holds no valid id is an error; the root window is used only when
    // it is not set.
    const unsigned long id = WindowIdFrom(saverWindow);
    if (id == 0) {
        return Invalid(std::string("XSCREENSAVER_WINDOW=\"") + saverWindow +
                       "\" is not a window id");
    }
    return {HackTarget::ForeignWindow, id, {}, settings};
}
