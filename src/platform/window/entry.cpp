// The program's entry, in the role the Windows runtime plays: it opens the
// display, then calls WinMain with the module handle, no previous instance,
// the command line after the program's name and the default show command, and
// ends the process with WinMain's result.
#include <cstdio>
#include <string>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include "platform/win32.h"
#include "platform/window/display.h"

namespace {

const char* ProgramName(const char* path) {
    const char* name = path;
    for (const char* p = path; *p != 0; ++p) {
        if (*p == '/') {
            name = p + 1;
        }
    }
    return name;
}

// The module handle of the program: any address unique to it serves.
char g_module;

}  // namespace

int main(int argc, char** argv) {
    const char* program = argc > 0 ? ProgramName(argv[0]) : "quorandel";
    if (!OpenDisplay()) {
        std::fprintf(stderr,
                     "%s: cannot open a display (%s); start it in a desktop session, or set "
                     "DISPLAY to a running X server\n",
                     program, DisplayError());
        return 1;
    }
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) {
            commandLine += ' ';
        }
        commandLine += argv[i];
    }
    const int status = WinMain(reinterpret_cast<HINSTANCE>(&g_module), nullptr, commandLine.data(),
                               SW_SHOWDEFAULT);
#if defined(__EMSCRIPTEN__)
    // In a browser, main returned to the page at the first pause between
    // frames (Asyncify), and the page took that return for one that keeps
    // the program alive; its real end is said here, where the page hears it.
    emscripten_force_exit(status);
#endif
    return status;
}
