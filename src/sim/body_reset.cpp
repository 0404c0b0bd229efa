// Drawing a fresh random system.
#include "sim/simulation.h"

#include <cstdlib>

std::vector<Body> g_bodies;

namespace {

// The disc colours by body index: orange-red, sky blue, pale yellow.
constexpr COLORREF kBodyColors[3] = {0x003264FF, 0x00FF9632, 0x00C8FFFF};

}  // namespace

void ResetBodiesFrom(DrawSource draw) {
    // Keeps the storage of the first reset, so a restart allocates nothing.
    g_bodies.clear();
    for (COLORREF color : kBodyColors) {
        Body body{};
        body.mass = static_cast<double>(draw() % 300) + 300.0;
        body.x = static_cast<double>(draw() % 400 - 200);
        body.y = static_cast<double>(draw() % 400 - 200);
        body.vx = static_cast<double>(draw() % 300 - 150);
        body.vy = static_cast<double>(draw() % 300 - 150);
        body.ax = 0.0;
        body.ay = 0.0;
        body.color = color;
        g_bodies.push_back(body);
    }
}

void ResetBodies() {
    // Through a lambda: C++ leaves taking the address of a standard library
    // function such as std::rand unspecified.
    ResetBodiesFrom([] { return std::rand(); });
}
