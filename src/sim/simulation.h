// The three gravitating bodies and their physics: the state every other part
// of Quorandel reads, and the only code that changes it.
#pragma once

#include <cstdint>
#include <vector>

// The colour word of Win32, 0x00BBGGRR (red in the low byte). Declared with
// the very type the platform gives it, so a body's colour goes straight to
// CreateSolidBrush while the simulation stays free of platform headers.
#if defined(_WIN32)
typedef unsigned long COLORREF;
#else
typedef std::uint32_t COLORREF;
#endif

// One body: mass, position, velocity and the acceleration found by the latest
// step, which the next step's position update uses.
struct Body {
    double mass;
    double x;
    double y;
    double vx;
    double vy;
    double ax;
    double ay;
    COLORREF color;
};

// The three bodies, in the order of their colours. Empty until the first reset.
extern std::vector<Body> g_bodies;

// A source of non-negative integers, one per draw.
using DrawSource = int (*)();

// Replaces the bodies with a fresh random system of three, drawn from rand().
void ResetBodies();

// The same, with every one of the 15 draws taken from `draw`.
void ResetBodiesFrom(DrawSource draw);

// Advances the three bodies by one step of 0.01 units of simulated time.
void StepSimulation();
