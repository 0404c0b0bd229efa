// A pane's two buffers, frame after frame, against what the window shows:
// the buffer written is never one the compositor still holds, and each
// buffer handed over shows the whole pane as the window has it, however
// long it was away. Either fault leaves a torn or stale pane on the screen
// that no protocol error reports.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/wayland/damage_ledger.h"

namespace {

constexpr int kSide = 8;  // the pane, in pixels

// The pixels of the window's pane, or of a buffer's: which frame last wrote
// each one.
using Pixels = std::array<std::array<int, kSide>, kSide>;

void Copy(Pixels& to, const Pixels& from, const PixelRect& r) {
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            to[y][x] = from[y][x];
        }
    }
}

// One step: the compositor releases a buffer, or a frame changes `rects`
// and goes in the buffer the ledger names (`into`, -1 for none).
struct Step {
    int released;  // -1 for a frame
    std::vector<PixelRect> rects;
    int into;
};
Step Release(int buffer) {
    return {buffer, {}, -1};
}
Step Frame(std::vector<PixelRect> rects, int into) {
    return {-1, std::move(rects), into};
}

struct Case {
    const char* what;
    std::size_t room;  // missed rectangles a buffer keeps
    std::vector<Step> steps;
};

TEST(WaylandDamageLedger, TheBufferHandedOverShowsThePaneAndWasFree) {
    const PixelRect a = {0, 0, 2, 2};
    const PixelRect b = {2, 2, 5, 4};
    const PixelRect c = {6, 0, 8, 8};
    const PixelRect d = {1, 5, 3, 7};
    const Case cases[] = {
        {"released before each next frame: the first buffer every time",
         4,
         {Frame({a}, 0), Release(0), Frame({b}, 0), Release(0), Frame({c}, 0)}},
        {"taking turns, each lacking its twin's last frame",
         4,
         {Frame({a}, 0), Frame({b}, 1), Release(0), Frame({c}, 0), Release(1), Frame({d}, 1)}},
        {"a buffer new to the pane, after its twin showed several frames",
         4,
         {Frame({a}, 0), Release(0), Frame({b}, 0), Release(0), Frame({c}, 0), Frame({d}, 1)}},
        {"back after its twin showed frames it was not there for",
         4,
         {Frame({a}, 0), Frame({b}, 1), Release(1), Frame({c}, 1), Release(1), Frame({d}, 1),
          Release(0), Frame({a, c}, 0)}},
        {"held both: no frame goes until a release",
         4,
         {Frame({a}, 0), Frame({b}, 1), Frame({c}, -1), Release(1), Frame({c}, 1), Frame({d}, -1),
          Release(0), Frame({d}, 0)}},
        {"so far behind that its list ran out: the whole pane",
         2,
         {Frame({a}, 0), Frame({b}, 1), Release(1), Frame({c}, 1), Release(1), Frame({d, a}, 1),
          Release(0), Frame({b}, 0)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DamageLedger ledger;
        SizeDamageLedger(ledger, c.room);
        Pixels window = {};
        std::array<Pixels, 2> buffers = {};
        // A buffer new to the pane shows nothing of it yet.
        for (Pixels& buffer : buffers) {
            for (auto& row : buffer) {
                row.fill(-1);
            }
        }
        int frame = 0;
        for (const Step& step : c.steps) {
            if (step.released >= 0) {
                MarkReleased(ledger, step.released);
                continue;
            }
            const int into = FreeBuffer(ledger);
            ASSERT_EQ(into, step.into) << "frame " << frame + 1;
            if (into < 0) {
                continue;  // the frame waits in the map of changes
            }
            ++frame;
            for (const PixelRect& r : step.rects) {
                for (int y = r.top; y < r.bottom; ++y) {
                    for (int x = r.left; x < r.right; ++x) {
                        window[y][x] = frame;
                    }
                }
            }
            // What the presenter copies: what the buffer lacks, then the frame.
            Pixels& buffer = buffers[static_cast<std::size_t>(into)];
            const BufferDamage& lacking = ledger.buffers[static_cast<std::size_t>(into)];
            if (lacking.behindWhole) {
                Copy(buffer, window, {0, 0, kSide, kSide});
            } else {
                for (int i = 0; i < lacking.behindCount; ++i) {
                    Copy(buffer, window, lacking.behind[static_cast<std::size_t>(i)]);
                }
            }
            for (const PixelRect& r : step.rects) {
                Copy(buffer, window, r);
            }
            MarkCommitted(ledger, into, step.rects.data(), static_cast<int>(step.rects.size()));
            ASSERT_EQ(buffer, window) << "frame " << frame << " in buffer " << into;
        }
    }
}

}  // namespace
