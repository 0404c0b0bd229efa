// Long trajectories against the independent reference of
// tools/reference_trajectories.py: every field of every body, to the bit, at
// several step counts up to thousands of steps. Chaotic encounters amplify a
// single differently rounded operation (a fused multiply-add, a regrouped sum,
// an x87 intermediate) into a visible difference, so any such build fault or
// change to the arithmetic fails here.
#include "harness/sim_expect.h"
#include "sim/simulation.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>

namespace {

// Start fields of one body as bit patterns; a start has no acceleration.
struct ReferenceStart {
    const char* name;
    struct {
        std::uint64_t mass, x, y, vx, vy;
    } bodies[3];
};

// The fields a step changes, as bit patterns.
struct ReferenceMotion {
    std::uint64_t x, y, vx, vy, ax, ay;
};

#include "reference_trajectories.inc"

static_assert(std::size(kReferenceStarts) == std::size(kReferenceExpected));
static_assert(std::size(kReferenceStarts) >= 48);

Motion MotionFromBits(const ReferenceMotion& m) {
    return Motion{FromBits(m.x),  FromBits(m.y),  FromBits(m.vx),
                  FromBits(m.vy), FromBits(m.ax), FromBits(m.ay)};
}

void PlaceReferenceStart(const ReferenceStart& start) {
    StartBody bodies[3];
    for (int i = 0; i < 3; ++i) {
        const auto& b = start.bodies[i];
        bodies[i] = StartBody{FromBits(b.mass), FromBits(b.x), FromBits(b.y), FromBits(b.vx),
                              FromBits(b.vy)};
    }
    PlaceBodies(bodies);
}

// Runs every start state through all checkpoints. A start stops at its first
// differing checkpoint: later ones only repeat the same divergence.
TEST(ReferenceTrajectories, EveryFieldMatchesToTheBit) {
    int diverged = 0;
    for (std::size_t c = 0; c < std::size(kReferenceStarts); ++c) {
        const ReferenceStart& start = kReferenceStarts[c];
        SCOPED_TRACE(start.name);
        PlaceReferenceStart(start);
        int done = 0;
        for (std::size_t k = 0; k < std::size(kReferenceCheckpointSteps); ++k) {
            for (; done < kReferenceCheckpointSteps[k]; ++done) {
                StepSimulation();
            }
            bool same = true;
            for (int i = 0; i < 3; ++i) {
                const testing::AssertionResult result =
                    HasMotion(g_bodies[i], MotionFromBits(kReferenceExpected[c][k][i]));
                EXPECT_TRUE(result) << "body " << i << " after " << done << " steps";
                same = same && result;
                EXPECT_SAME_BITS(g_bodies[i].mass, FromBits(start.bodies[i].mass));
                EXPECT_EQ(g_bodies[i].color, kColorsByIndex[i]);
            }
            if (!same) {
                ++diverged;
                break;
            }
        }
    }
    EXPECT_EQ(diverged, 0) << "of " << std::size(kReferenceStarts) << " start states";
}

}  // namespace
