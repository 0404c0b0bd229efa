// The Windows programs that the Wine tests run, and the Wine prefix they run
// them in: the win32 build's, unless the environment names others (the
// installer's test runs the installed copies, in a prefix of its own):
// QUORANDEL_E2E_WIN32_PROGRAM, QUORANDEL_E2E_WIN32_SCR and
// QUORANDEL_E2E_WINEPREFIX.
#pragma once

#include <cstdlib>
#include <string>

inline std::string FromEnvironmentOr(const char* name, const char* otherwise) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : otherwise;
}

inline std::string Win32Program() {
    return FromEnvironmentOr("QUORANDEL_E2E_WIN32_PROGRAM", QUORANDEL_WIN32_PROGRAM);
}

inline std::string Win32Scr() {
    return FromEnvironmentOr("QUORANDEL_E2E_WIN32_SCR", QUORANDEL_WIN32_SCR);
}

inline std::string WinePrefix() {
    return FromEnvironmentOr("QUORANDEL_E2E_WINEPREFIX", QUORANDEL_E2E_WINEPREFIX);
}
