// A restart must not touch the heap once the list has its storage: the
// program counts every allocation (harness/allocation_counter.h).
#include "sim/simulation.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "harness/allocation_counter.h"

namespace {

int ZeroDraw() {
    return 0;
}

std::size_t AllocationsDuring(void (*action)()) {
    const std::size_t before = AllocationCount();
    action();
    return AllocationCount() - before;
}

// The list's storage before a restart: what the first reset left, or storage
// of room for exactly three bodies.
struct StorageCase {
    const char* name;
    void (*prepare)();
};

const StorageCase kStorageCases[] = {
    {"storage of the first reset", [] { ResetBodiesFrom(ZeroDraw); }},
    {"room for exactly three",
     [] {
         std::vector<Body> exact;
         exact.reserve(3);
         exact.resize(3);
         g_bodies = std::move(exact);
     }},
};

TEST(BodyResetAllocation, RestartReusesTheStorage) {
    for (const StorageCase& c : kStorageCases) {
        SCOPED_TRACE(c.name);
        std::vector<Body>().swap(g_bodies);
        // Proves the counter sees the list's allocations at all.
        ASSERT_GT(AllocationsDuring(c.prepare), 0u);
        const Body* storage = g_bodies.data();
        const std::size_t capacity = g_bodies.capacity();

        EXPECT_EQ(AllocationsDuring([] { ResetBodiesFrom(ZeroDraw); }), 0u);
        EXPECT_EQ(AllocationsDuring([] { ResetBodies(); }), 0u);

        EXPECT_EQ(g_bodies.size(), 3u);
        EXPECT_EQ(g_bodies.capacity(), capacity);
        EXPECT_EQ(g_bodies.data(), storage);
    }
}

}  // namespace
