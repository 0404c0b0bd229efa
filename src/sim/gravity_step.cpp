// One step of softened Newtonian gravity.
//
// Every line below is one rounded double operation in a fixed grouping; the
// build forbids contraction and wider intermediates, so the trajectories are
// the same to the bit on every machine. Do not regroup, fold constants or
// hoist reciprocals: each such change alters the last bits within a few steps.
#include "sim/simulation.h"

#include <cmath>

namespace {

constexpr double kGravity = 1500.0;
constexpr double kSoftening = 50.0;
constexpr double kDt = 0.01;

// Moves body i completely before the next body's turn, so later bodies see the
// earlier ones already moved.
void StepBody(std::vector<Body>& bodies, int i) {
    Body& self = bodies[i];
    double accX = 0.0;
    double accY = 0.0;
    for (int j = 0; j < 3; ++j) {
        if (j == i) {
            continue;
        }
        const Body& other = bodies[j];
        const double dx = other.x - self.x;
        const double dy = other.y - self.y;
        const double dx2 = dx * dx;
        const double dy2 = dy * dy;
        const double s = (dx2 + dy2) + kSoftening;
        const double k = (other.mass * kGravity) / s;
        const double r = std::sqrt(s);
        const double pullX = k * dx;
        const double pullY = k * dy;
        accX = accX + pullX / r;
        accY = accY + pullY / r;
    }
    // Position from the velocity and the acceleration of the previous step.
    const double driftX = ((self.ax * 0.5) * kDt) * kDt;
    const double driftY = ((self.ay * 0.5) * kDt) * kDt;
    const double moveX = driftX + self.vx * kDt;
    const double moveY = driftY + self.vy * kDt;
    self.x = moveX + self.x;
    self.y = moveY + self.y;
    // Velocity from the acceleration found in this step.
    self.ax = accX;
    self.ay = accY;
    self.vx = self.ax * kDt + self.vx;
    self.vy = self.ay * kDt + self.vy;
}

}  // namespace

void StepSimulation() {
    for (int i = 0; i < 3; ++i) {
        StepBody(g_bodies, i);
    }
}
