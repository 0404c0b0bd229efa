// Bit-exact expectations for the simulation tests. The trajectories are meant
// to be identical to the last bit on every build, so doubles are compared by
// their bit patterns, and a failure shows the hex of both sides.
#pragma once

#include "sim/simulation.h"

#include <gtest/gtest.h>

#include <cstdint>

// The disc colours by body index, as every reset must assign them.
inline constexpr COLORREF kColorsByIndex[3] = {0x003264FF, 0x00FF9632, 0x00C8FFFF};

std::uint64_t BitsOf(double value);
double FromBits(std::uint64_t bits);

// Predicate formatter: passes only when both doubles have the same bits, so
// +0 differs from -0 and one ulp is a failure.
testing::AssertionResult SameBits(const char* actualText, const char* expectedText, double actual,
                                  double expected);

#define EXPECT_SAME_BITS(actual, expected) EXPECT_PRED_FORMAT2(SameBits, actual, expected)

// The fields a step changes.
struct Motion {
    double x;
    double y;
    double vx;
    double vy;
    double ax;
    double ay;
};

// The fields a start state sets; a reset leaves no acceleration.
struct StartBody {
    double mass;
    double x;
    double y;
    double vx;
    double vy;
};

// Whether a body's motion fields hold exactly the expected bits; the failure
// message lists every field that differs.
testing::AssertionResult HasMotion(const Body& actual, const Motion& expected);

// Whether two bodies agree in every field, doubles by their bits.
testing::AssertionResult SameBody(const Body& actual, const Body& expected);

// Replaces g_bodies with three bodies as a reset would leave them: the given
// fields, no acceleration, the colours by index.
void PlaceBodies(const StartBody (&start)[3]);
