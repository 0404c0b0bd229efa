/*
 * Compares simulation state bit for bit and, for bodies, turns the result into one failure
 * message. The two body checks walk tables of member pointers and append a line of text per
 * mismatch to a string, so an empty string at the end means success. PlaceBodies is the part that
 * writes shared state: it refills g_bodies before a test steps it.
 */
#include "harness/sim_expect.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

std::string Describe(double value) {
    char text[64];
    // 17 significant digits tell any two doubles apart; 1.0 reads 0x3ff0000000000000 (1). The
    // longest text, 44 characters, fits the buffer.
    std::snprintf(text, sizeof text, "0x%016llx (%.17g)",
                  static_cast<unsigned long long>(BitsOf(value)), value);
    return text;
}

struct DoubleField {
    const char* name;
    double Body::*member;
};

// A double added to Body is compared by SameBody only once it has a row here.
constexpr DoubleField kBodyDoubles[] = {
    {"mass", &Body::mass}, {"x", &Body::x},   {"y", &Body::y},   {"vx", &Body::vx},
    {"vy", &Body::vy},     {"ax", &Body::ax}, {"ay", &Body::ay},
};

struct MotionField {
    const char* name;
    double Body::*actual;
    double Motion::*expected;
};

constexpr MotionField kMotionFields[] = {
    {"x", &Body::x, &Motion::x},    {"y", &Body::y, &Motion::y},    {"vx", &Body::vx, &Motion::vx},
    {"vy", &Body::vy, &Motion::vy}, {"ax", &Body::ax, &Motion::ax}, {"ay", &Body::ay, &Motion::ay},
};

void AppendDifference(std::string& differences, const char* field, double actual, double expected) {
    // By bits, a NaN equals a NaN of the same pattern, which == would deny.
    if (BitsOf(actual) != BitsOf(expected)) {
        differences += std::string("\n  ") + field + " is " + Describe(actual) + ", expected " +
                       Describe(expected);
    }
}

testing::AssertionResult FromDifferences(const std::string& differences) {
    if (differences.empty()) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << differences;
}

}  // namespace

// Copied rather than std::bit_cast, which the web build's C++ library
// (emscripten's) lacks.
std::uint64_t BitsOf(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

double FromBits(std::uint64_t bits) {
    double value = 0.0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// EXPECT_PRED_FORMAT2 passes both source texts first, then both values, so this parameter order is
// fixed.
testing::AssertionResult SameBits(const char* actualText, const char* expectedText, double actual,
                                  double expected) {
    if (BitsOf(actual) == BitsOf(expected)) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << actualText << " is " << Describe(actual) << "\n"
                                       << expectedText << " is " << Describe(expected);
}

testing::AssertionResult HasMotion(const Body& actual, const Motion& expected) {
    std::string differences;
    for (const MotionField& field : kMotionFields) {
        AppendDifference(differences, field.name, actual.*field.actual, expected.*field.expected);
    }
    return FromDifferences(differences);
}

testing::AssertionResult SameBody(const Body& actual, const Body& expected) {
    std::string differences;
    for (const DoubleField& field : kBodyDoubles) {
        AppendDifference(differences, field.name, actual.*field.member, expected.*field.member);
    }
    // The colour is an integer, so it stays out of the table of doubles and is compared directly.
    if (actual.color != expected.color) {
        char text[64];
        std::snprintf(text, sizeof text, "\n  color is 0x%08lx, expected 0x%08lx",
                      static_cast<unsigned long>(actual.color),
                      static_cast<unsigned long>(expected.color));
        differences += text;
    }
    return FromDifferences(differences);
}

void PlaceBodies(const StartBody (&start)[3]) {
    g_bodies.clear();
    for (int i = 0; i < 3; ++i) {
        const StartBody& s = start[i];
        // The values go in by position, the two zeros being ax and ay, so this line depends on the
        // order of Body's members.
        g_bodies.push_back(Body{s.mass, s.x, s.y, s.vx, s.vy, 0.0, 0.0, kColorsByIndex[i]});
    }
}
