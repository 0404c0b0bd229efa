// Drawing a fresh system: which draw feeds which field, how many draws a reset
// takes, and that the plain reset takes them from rand().
#include "harness/sim_expect.h"
#include "sim/simulation.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <limits>
#include <vector>

namespace {

constexpr int kDrawsPerReset = 15;

// The scripted source: hands out g_script in order (wrapping round, so that a
// reset taking too many draws shows in the count rather than crashing).
std::array<int, kDrawsPerReset> g_script;
int g_drawCount = 0;

int ScriptedDraw() {
    return g_script[g_drawCount++ % kDrawsPerReset];
}

void ResetFromScript(const std::array<int, kDrawsPerReset>& script) {
    g_script = script;
    g_drawCount = 0;
    ResetBodiesFrom(ScriptedDraw);
}

Body Expected(const StartBody& start, int index) {
    return Body{start.mass, start.x, start.y, start.vx, start.vy, 0.0, 0.0, kColorsByIndex[index]};
}

constexpr int kGlibcRandMax = std::numeric_limits<int>::max();
constexpr int kMsvcrtRandMax = 32767;

struct ScriptCase {
    const char* name;
    std::array<int, kDrawsPerReset> draws;
    StartBody bodies[3];
};

// Per body the draws go to mass, x, y, vx, vy in that order.
const ScriptCase kScriptCases[] = {
    {"counting up",
     {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14},
     {{300, -199, -198, -147, -146}, {305, -194, -193, -142, -141}, {310, -189, -188, -137, -136}}},
    {"all zero",
     {},
     {{300, -200, -200, -150, -150}, {300, -200, -200, -150, -150}, {300, -200, -200, -150, -150}}},
    {"all 399",
     {399, 399, 399, 399, 399, 399, 399, 399, 399, 399, 399, 399, 399, 399, 399},
     {{399, 199, 199, -51, -51}, {399, 199, 199, -51, -51}, {399, 199, 199, -51, -51}}},
    {"largest draws of both C runtimes and the wrap points",
     {kMsvcrtRandMax, kGlibcRandMax, 399, 299, 300, 299, 400, kGlibcRandMax, kMsvcrtRandMax,
      kGlibcRandMax, 300, 199, 200, 149, 150},
     {{367, -153, 199, 149, -150}, {599, -200, -153, -83, 97}, {300, -1, 0, -1, 0}}},
};

TEST(BodyReset, ScriptedDrawsFillTheFieldsInOrder) {
    for (const ScriptCase& c : kScriptCases) {
        SCOPED_TRACE(c.name);
        ResetFromScript(c.draws);

        EXPECT_EQ(g_drawCount, kDrawsPerReset);
        ASSERT_EQ(g_bodies.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(SameBody(g_bodies[i], Expected(c.bodies[i], i))) << "body " << i;
        }
    }
}

// A reset replaces the list whatever it held: exactly three bodies again, and
// no acceleration carried over into the new system's first step.
TEST(BodyReset, LeavesNoTraceOfThePreviousSystem) {
    ResetFromScript({599, 200, 200, 0, 1, 599, 201, 200, 0, 299, 300, 0, 0, 149, 0});
    for (int n = 0; n < 500; ++n) {
        StepSimulation();
    }
    g_bodies.push_back(Body{1e300, -0.0, 1.0, 2.0, 3.0, std::numeric_limits<double>::quiet_NaN(),
                            -0.0, 0xFFFFFFFF});
    ASSERT_NE(g_bodies[0].ax, 0.0);

    ResetFromScript({});

    ASSERT_EQ(g_bodies.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_SAME_BITS(g_bodies[i].ax, 0.0) << "body " << i;
        EXPECT_SAME_BITS(g_bodies[i].ay, 0.0) << "body " << i;
    }
}

std::vector<Body> ResetWithRandAfterSeed(unsigned seed, int resets) {
    std::srand(seed);
    for (int n = 0; n < resets; ++n) {
        ResetBodies();
    }
    return g_bodies;
}

// The plain reset takes its 15 draws from rand(), in the same order as the
// scripted one, and neither reseeds nor skips: a second reset goes on with
// the next 15 numbers of the sequence.
TEST(BodyReset, PlainResetFollowsTheRandSequence) {
    for (unsigned seed : {1u, 20240607u}) {
        SCOPED_TRACE(seed);
        std::srand(seed);
        std::array<int, kDrawsPerReset> first;
        std::array<int, kDrawsPerReset> second;
        for (int& draw : first) {
            draw = std::rand();
        }
        for (int& draw : second) {
            draw = std::rand();
        }

        for (int resets : {1, 2}) {
            SCOPED_TRACE(resets == 1 ? "first reset after the seed" : "second reset");
            const std::vector<Body> fromRand = ResetWithRandAfterSeed(seed, resets);
            ResetFromScript(resets == 1 ? first : second);
            ASSERT_EQ(fromRand.size(), 3u);
            for (int i = 0; i < 3; ++i) {
                EXPECT_TRUE(SameBody(fromRand[i], g_bodies[i])) << "body " << i;
            }
        }
    }
}

}  // namespace
