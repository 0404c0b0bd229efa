// After start-up the program allocates nothing: not per frame, not per restart.
// Every allocation of the process is counted here, the layer's and SDL's
// included: operator new, and (outside AddressSanitizer, which owns malloc
// itself) the C allocator.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "app/frame_loop.h"
#include "platform/win32.h"
#include "quiet_window.h"
#include "render/renderer.h"

namespace {

long g_allocations = 0;

}  // namespace

void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* block = std::malloc(size == 0 ? 1 : size)) {
        return block;
    }
    throw std::bad_alloc();
}
void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}

#if !defined(__SANITIZE_ADDRESS__) && defined(__GLIBC__)
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);

void* malloc(std::size_t size) {
    ++g_allocations;
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    ++g_allocations;
    return __libc_calloc(count, size);
}
void* realloc(void* block, std::size_t size) {
    ++g_allocations;
    return __libc_realloc(block, size);
}
}
#endif

namespace {

TEST(Allocation, NoneInThousandsOfFramesAndRestarts) {
    HWND window = CreateQuietWindow(640, 480);
    ASSERT_NE(window, nullptr) << "needs SDL_VIDEODRIVER=offscreen";
    ShowWindow(window, SW_SHOW);
    std::srand(2);
    ResetBodies();
    const RenderSurfaces surfaces = CreateRenderSurfaces(window, 640, 480);
    // Start-up ends with the first presented frame.
    while (RunFramePass(surfaces) != PassEnd::Drawn) {
    }

    const long before = g_allocations;
    int drawn = 0;
    int restarts = 0;
    for (int pass = 0; pass < 20000; ++pass) {
        if (RunFramePass(surfaces) == PassEnd::Drawn) {
            ++drawn;
        } else {
            ++restarts;
        }
        // Input arrives now and then, as it does on a desktop.
        if (pass % 500 == 0) {
            PostMessageW(window, WM_KEYUP, 'A', 0);
        }
    }
    EXPECT_EQ(g_allocations - before, 0) << "over " << drawn << " frames and " << restarts
                                         << " restarts";
    EXPECT_GT(restarts, 3);
    // The counter works: it sees what it should.
    const long counted = g_allocations;
    int* volatile block = new int(1);
    delete block;
    EXPECT_GT(g_allocations, counted);
}

}  // namespace
