// The program with the system of the seed on its command line, for
// tools/frame_cost.sh --seeded. The program draws its system from the clock,
// and what a frame costs follows the trails of the system drawn: rounds that
// compare one build with another, or one run with the next, each draw a system
// of their own, and the systems differ more than the builds. With a seed per
// round, every build and every run measures the same systems.
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "app/program.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE /*previous*/, LPSTR commandLine, int nCmdShow) {
    char* end = nullptr;
    errno = 0;
    const unsigned long seed = std::strtoul(commandLine, &end, 10);
    if (end == commandLine || *end != 0 || errno != 0 || seed > 0xFFFFFFFFul) {
        std::fprintf(stderr, "usage: quorandel SEED (a whole number below 2^32)\n");
        return 2;
    }
    std::srand(static_cast<unsigned>(seed));
    return RunProgram(instance, nCmdShow);
}
