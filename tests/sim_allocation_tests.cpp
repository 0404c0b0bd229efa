// A restart must not touch the heap once the list has its storage: the
// program replaces the global allocation functions to count every allocation.
//
// The replacements forward to malloc and free, which is what the default ones
// do on every build we have; AddressSanitizer intercepts malloc and free, so
// it keeps checking the memory while these count.
#include "sim/simulation.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <vector>

namespace {

std::atomic<std::size_t> g_allocationCount{0};

void* CountedAllocate(std::size_t size) {
    g_allocationCount.fetch_add(1, std::memory_order_relaxed);
    if (void* block = std::malloc(size == 0 ? 1 : size)) {
        return block;
    }
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
    return CountedAllocate(size);
}

void* operator new[](std::size_t size) {
    return CountedAllocate(size);
}

void operator delete(void* block) noexcept {
    std::free(block);
}

void operator delete[](void* block) noexcept {
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}

void operator delete[](void* block, std::size_t) noexcept {
    std::free(block);
}

namespace {

int ZeroDraw() {
    return 0;
}

std::size_t AllocationsDuring(void (*action)()) {
    const std::size_t before = g_allocationCount.load();
    action();
    return g_allocationCount.load() - before;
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
