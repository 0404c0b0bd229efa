#include "app/saver_args.h"

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t';
}

const char* SkipSpaces(const char* p) {
    while (IsSpace(*p)) {
        ++p;
    }
    return p;
}

// An unsigned decimal window number that fills the rest of the line (give or
// take trailing spaces) and fits in 32 bits; 0 when there is none, since no
// window has the number 0.
std::uint32_t WindowNumber(const char* p) {
    std::uint64_t value = 0;
    const char* digits = p;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + static_cast<std::uint64_t>(*p - '0');
        if (value > 0xFFFFFFFFu) {
            return 0;
        }
    }
    if (p == digits || *SkipSpaces(p) != 0) {
        return 0;
    }
    return static_cast<std::uint32_t>(value);
}

// What follows the letter of /p or /c: nothing, or ':' or spaces and a number.
// Returns false for anything else.
bool ReadWindowAfterLetter(const char* p, std::uint32_t& window) {
    window = 0;
    if (*SkipSpaces(p) == 0) {
        return true;
    }
    if (*p != ':' && !IsSpace(*p)) {
        return false;
    }
    window = WindowNumber(SkipSpaces(p + 1));
    return window != 0;
}

}  // namespace

SaverArgs ParseSaverArgs(const char* commandLine) {
    constexpr SaverArgs settings = {SaverMode::Settings, 0};
    const char* p = SkipSpaces(commandLine == nullptr ? "" : commandLine);
    if (*p != '/' && *p != '-') {
        return settings;
    }
    if (p[1] == 0) {
        return settings;
    }
    const char letter = static_cast<char>(p[1] | 0x20);  // ASCII lower case
    const char* rest = p + 2;
    std::uint32_t window = 0;
    switch (letter) {
        case 's':
            return *SkipSpaces(rest) == 0 ? SaverArgs{SaverMode::FullScreen, 0} : settings;
        case 'p':
            if (ReadWindowAfterLetter(rest, window) && window != 0) {
                return {SaverMode::Preview, window};
            }
            return settings;
        case 'c':
            return ReadWindowAfterLetter(rest, window) ? SaverArgs{SaverMode::Settings, window}
                                                       : settings;
        default:
            return settings;
    }
}
