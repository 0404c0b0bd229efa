/*
 * Resets the bodies, steps once and expects three bodies still.
 */
#include "sim/simulation.h"

#include <gtest/gtest.h>

TEST(Placeholder, Builds) {
    ResetBodies();
    StepSimulation();
    EXPECT_EQ(g_bodies.size(), 3u);
}
