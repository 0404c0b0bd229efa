// One step of gravity: the exact arithmetic on known systems, the order in
// which the bodies move, and what a step must leave alone.
#include "harness/sim_expect.h"
#include "sim/simulation.h"

#include <gtest/gtest.h>

namespace {

void Step(int count) {
    for (int n = 0; n < count; ++n) {
        StepSimulation();
    }
}

constexpr StartBody kWorkedExample[3] = {
    {303, 101, -149, -42, -78},
    {425, 188, 195, 122, -142},
    {325, 52, -141, -77, 48},
};

struct Checkpoint {
    int steps;
    Motion bodies[3];
};

constexpr Checkpoint kWorkedExampleCheckpoints[] = {
    {1,
     {{100.58, -149.78, -43.881521823031655, -77.64172844544217, -188.1521823031653,
       35.82715545578354},
      {189.22, 193.58, 121.97726314703603, -142.06917451896066, -2.2736852963969625,
       -6.917451896066375},
      {51.23, -140.52, -75.20138875153596, 47.72335001618996, 179.86112484640435,
       -27.664998381004093}}},
    {3,
     {{99.66547250561308, -151.3251136248747, -47.500659417574475, -76.81640999503082,
       -178.6507673801046, 43.00126996530701},
      {191.65908293472856, 190.7372316947239, 121.93026878953032, -142.2077826268817,
       -2.3751427682296935, -6.934528778129639},
      {49.761260515725816, -139.5715759266052, -71.7389620977892, 47.07032592147208,
       170.94110194653987, -34.23789607230711}}},
};

TEST(GravityStep, WorkedExampleToTheBit) {
    PlaceBodies(kWorkedExample);
    int done = 0;
    for (const Checkpoint& checkpoint : kWorkedExampleCheckpoints) {
        Step(checkpoint.steps - done);
        done = checkpoint.steps;
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(HasMotion(g_bodies[i], checkpoint.bodies[i]))
                << "body " << i << " after " << done << " steps";
        }
    }

    Step(10 - done);
    EXPECT_SAME_BITS(g_bodies[0].x, 95.93138001126482);
    EXPECT_SAME_BITS(g_bodies[0].y, -156.5771795567883);
    EXPECT_SAME_BITS(g_bodies[1].x, 200.1880402616184);
    EXPECT_SAME_BITS(g_bodies[1].y, 180.76565320445795);
    EXPECT_SAME_BITS(g_bodies[2].x, 45.131334068787);
    EXPECT_SAME_BITS(g_bodies[2].y, -136.37852437859019);
}

// Two bodies on one point feel no pull from each other (the softening keeps
// the zero distance finite, and a zero offset gives a zero pull), only from
// the third. A body at rest with no previous acceleration does not move in
// its first step.
TEST(GravityStep, CoincidentBodiesPullOnlyTowardsTheThird) {
    constexpr StartBody start[3] = {{300, 50, 50, 0, 0}, {500, 50, 50, 0, 0}, {400, -50, 50, 0, 0}};
    PlaceBodies(start);
    StepSimulation();

    for (int i = 0; i < 3; ++i) {
        EXPECT_SAME_BITS(g_bodies[i].x, start[i].x) << "body " << i;
        EXPECT_SAME_BITS(g_bodies[i].y, start[i].y) << "body " << i;
        EXPECT_SAME_BITS(g_bodies[i].ay, 0.0) << "body " << i;
    }
    EXPECT_SAME_BITS(g_bodies[0].ax, -59.552796185530326);
    EXPECT_SAME_BITS(g_bodies[1].ax, -59.552796185530326);
    EXPECT_SAME_BITS(g_bodies[2].ax, 119.10559237106065);
}

// Bodies move one after another, each seeing the earlier ones already moved,
// so a mirror-symmetric start does not stay symmetric. A step that computed
// all accelerations first and moved everything after would keep body 1 the
// exact mirror of body 0 and body 2 at rest for ever.
TEST(GravityStep, SequentialUpdateBreaksMirrorSymmetry) {
    constexpr StartBody start[3] = {{400, -100, 0, 0, 0}, {400, 100, 0, 0, 0}, {400, 0, 0, 0, 0}};
    PlaceBodies(start);

    StepSimulation();
    for (int i = 0; i < 3; ++i) {
        EXPECT_SAME_BITS(g_bodies[i].x, start[i].x) << "body " << i;
        EXPECT_SAME_BITS(g_bodies[i].y, start[i].y) << "body " << i;
    }
    EXPECT_SAME_BITS(g_bodies[0].ax, 74.52471506684591);
    EXPECT_SAME_BITS(g_bodies[1].ax, -g_bodies[0].ax);
    EXPECT_SAME_BITS(g_bodies[2].ax, 0.0);

    StepSimulation();
    EXPECT_SAME_BITS(g_bodies[0].ax, 74.52471506684591);
    EXPECT_SAME_BITS(g_bodies[1].ax, -74.52638573933957);

    StepSimulation();
    EXPECT_NE(BitsOf(g_bodies[1].x), BitsOf(-g_bodies[0].x))
        << "body 0 at " << g_bodies[0].x << ", body 1 at " << g_bodies[1].x;
    EXPECT_NE(g_bodies[2].ax, 0.0);
}

// A step changes only motion: the list keeps its length, order, storage,
// masses and colours however long the system runs, through close encounters.
TEST(GravityStep, KeepsMassColorAndOrder) {
    constexpr StartBody start[3] = {
        {599, 0, 0, 0, 1}, {300, 1, 0, 0, -1}, {451, -200, 199, 149, 0}};
    PlaceBodies(start);
    const Body* storage = g_bodies.data();

    Step(3000);

    ASSERT_EQ(g_bodies.size(), 3u);
    EXPECT_EQ(g_bodies.data(), storage);
    for (int i = 0; i < 3; ++i) {
        EXPECT_SAME_BITS(g_bodies[i].mass, start[i].mass) << "body " << i;
        EXPECT_EQ(g_bodies[i].color, kColorsByIndex[i]) << "body " << i;
    }
}

}  // namespace
