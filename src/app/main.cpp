// Quorandel's start: a random system, then the program (app/program.h).
#include <cstdlib>
#include <ctime>

#include "app/program.h"

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE /*hPrevInstance*/, LPSTR /*lpCmdLine*/,
                   int nCmdShow) {
    // Seeded from the clock in whole seconds, cut to its low 32 bits: starts in
    // different seconds draw different systems, two in the same second the same.
    std::srand(static_cast<unsigned>(_time64(nullptr)));
    return RunProgram(hInstance, nCmdShow);
}
