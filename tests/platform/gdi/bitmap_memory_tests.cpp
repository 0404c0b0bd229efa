// What the screen-sized bitmaps of the renderer cost in memory: the fade layer
// is black and stays black, and the fade reads none of it, so it keeps no
// pixels; the back buffer holds only the pages its trails have reached.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>

#include "harness/test_surface.h"
#include "platform/win32.h"
#include "render/renderer.h"

namespace {

// The process's resident memory in bytes, from /proc/self/statm.
long ResidentBytes() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    long pages = 0;
    long resident = 0;
    const bool read = statm != nullptr && std::fscanf(statm, "%ld %ld", &pages, &resident) == 2;
    if (statm != nullptr) {
        std::fclose(statm);
    }
    return read ? resident * sysconf(_SC_PAGESIZE) : -1;
}

TEST(BitmapMemory, AFadeLayerAndAFadedBackBufferAtFourKHoldOnlyWhatTheTrailsReach) {
    constexpr int kWidth = 3840;
    constexpr int kHeight = 2160;
    constexpr long kBitmapBytes = 4L * kWidth * kHeight;
    const long before = ResidentBytes();
    ASSERT_GT(before, 0);
    {
        MemorySurface back(kWidth, kHeight);
        MemorySurface fade(kWidth, kHeight);
        const RECT whole = {0, 0, kWidth, kHeight};
        // As the renderer makes them: the layer filled black, then frame
        // after frame faded over the back buffer, a disc drawn each time.
        FillRect(fade.dc(), &whole, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        for (int frame = 0; frame < 50; ++frame) {
            ASSERT_TRUE(AlphaBlend(back.dc(), 0, 0, kWidth, kHeight, fade.dc(), 0, 0, kWidth,
                                   kHeight, fadeBlend));
            DrawEllipse(back.dc(), {1000 + 4 * frame, 1000, 1040 + 4 * frame, 1040},
                        RGB(255, 160, 40));
        }
        ASSERT_EQ(GetPixel(back.dc(), 1216, 1020), RGB(255, 160, 40));
        const long grown = ResidentBytes() - before;
        // The trails span a few hundred rows of one band at the most: a tenth
        // of one bitmap leaves room for the allocator and nothing for either
        // bitmap made resident whole.
        EXPECT_LT(grown, kBitmapBytes / 10)
            << "the two bitmaps made the process " << grown / (1024 * 1024) << " MB larger";
    }
}

// A deleted bitmap gives its pages back: twenty full-HD bitmaps, each filled
// to its last page, made and deleted one after another (as a preview pane
// resized over and over makes back buffers), leave the process no larger than
// one of them and the allocator's room would.
TEST(BitmapMemory, DeletedFilledBitmapsGiveTheirPagesBack) {
    constexpr int kWidth = 1920;
    constexpr int kHeight = 1080;
    constexpr long kBitmapBytes = 4L * kWidth * kHeight;
    const RECT whole = {0, 0, kWidth, kHeight};
    const long before = ResidentBytes();
    ASSERT_GT(before, 0);
    for (int made = 0; made < 20; ++made) {
        MemorySurface bitmap(kWidth, kHeight);
        FillColor(bitmap.dc(), whole, RGB(40, 90, 200));
        ASSERT_EQ(GetPixel(bitmap.dc(), kWidth - 1, kHeight - 1), RGB(40, 90, 200));
    }
    const long grown = ResidentBytes() - before;
    EXPECT_LT(grown, 2 * kBitmapBytes)
        << "twenty deleted bitmaps left the process " << grown / (1024 * 1024) << " MB larger";
}

}  // namespace
