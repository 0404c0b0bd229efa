#include "render/trail_extent.h"

#include <algorithm>

namespace {

constexpr PixelBox kEmpty = {0, 0, 0, 0};

bool IsEmpty(const PixelBox& box) {
    return box.right <= box.left || box.bottom <= box.top;
}

PixelBox Union(const PixelBox& a, const PixelBox& b) {
    if (IsEmpty(a)) {
        return b;
    }
    if (IsEmpty(b)) {
        return a;
    }
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

// The comparisons are strict: a box ending at right 10 and one starting at left 10 share no pixel
// and stay separate.
bool Overlap(const PixelBox& a, const PixelBox& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The slots in use: the frames kept and the current one.
int Slots(const TrailExtent& trails) {
    return trails.history + 1;
}

int Slot(const TrailExtent& trails, std::int64_t frame) {
    return static_cast<int>(frame % Slots(trails));
}

// How many frames before the current one the slot's frame is.
int AgeOf(const TrailExtent& trails, int slot) {
    const int current = Slot(trails, trails.frame);
    return (current - slot + Slots(trails)) % Slots(trails);
}

// Whether the whole surface counted as inked in one of the frames from
// `first` on.
bool WholeInkedSince(const TrailExtent& trails, std::int64_t first) {
    return trails.wholeInkedFrame >= first;
}

// Each path's bounding box over the slots that `useSlot` admits, then boxes
// that overlap joined into one until none do; returns the count left.
template <typename SlotFilter>
int PathBoxes(const TrailExtent& trails, SlotFilter useSlot, PixelBox* boxes) {
    int count = 0;
    for (int path = 0; path < kTrailPaths; ++path) {
        PixelBox box = kEmpty;
        for (int slot = 0; slot < Slots(trails); ++slot) {
            if (useSlot(slot)) {
                box = Union(box, trails.inked[slot][path]);
            }
        }
        if (!IsEmpty(box)) {
            boxes[count++] = box;
        }
    }
    // A joined box may overlap one already passed: look again from the start.
    for (bool joined = true; joined;) {
        joined = false;
        for (int i = 0; i < count && !joined; ++i) {
            for (int j = i + 1; j < count && !joined; ++j) {
                if (Overlap(boxes[i], boxes[j])) {
                    boxes[i] = Union(boxes[i], boxes[j]);
                    boxes[j] = boxes[--count];
                    joined = true;
                }
            }
        }
    }
    return count;
}

int WholeSurface(const TrailExtent& trails, PixelBox* boxes) {
    boxes[0] = {0, 0, trails.width, trails.height};
    return 1;
}

}  // namespace

TrailExtent StartTrailExtent(int width, int height, int fadeAlpha, bool toBlack) {
    TrailExtent trails{};
    trails.width = width;
    trails.height = height;
    trails.frame = 0;
    trails.wholeInkedFrame = 0;
    trails.wholeCopyDue = true;
    trails.settle = FadesToSettle(fadeAlpha);
    trails.floor = toBlack ? RoundedFloorLevel(fadeAlpha) : 0;
    trails.history = trails.settle + trails.floor;
    if (trails.floor > 0) {
        trails.tilesAcross = (width + kBandTile - 1) / kBandTile;
        trails.tilesDown = (height + kBandTile - 1) / kBandTile;
        trails.tileInked.assign(std::size_t(trails.tilesAcross) * trails.tilesDown, 0);
    }
    for (auto& slot : trails.inked) {
        slot.fill(kEmpty);
    }
    return trails;
}

void BeginTrailFrame(TrailExtent& trails) {
    ++trails.frame;
    // The slot held frame - history - 1, which is done with.
    trails.inked[Slot(trails, trails.frame)].fill(kEmpty);
}

void RecordDisc(TrailExtent& trails, int body, const PixelBox& box) {
    const PixelBox clipped = {std::max(box.left, 0), std::max(box.top, 0),
                              std::min(box.right, trails.width),
                              std::min(box.bottom, trails.height)};
    if (IsEmpty(clipped)) {
        return;
    }
    PixelBox& path = trails.inked[Slot(trails, trails.frame)][std::min(body, kTrailPaths - 1)];
    path = Union(path, clipped);
    if (!trails.tileInked.empty()) {
        for (int row = clipped.top / kBandTile; row <= (clipped.bottom - 1) / kBandTile; ++row) {
            for (int column = clipped.left / kBandTile; column <= (clipped.right - 1) / kBandTile;
                 ++column) {
                trails.tileInked[std::size_t(row) * trails.tilesAcross + column] = trails.frame;
            }
        }
    }
}

int BoxesToFade(const TrailExtent& trails, PixelBox* boxes) {
    const int settle = trails.settle;
    if (WholeInkedSince(trails, trails.frame - settle)) {
        return WholeSurface(trails, boxes);
    }
    return PathBoxes(
        trails,
        [&trails, settle](int slot) {
            const int age = AgeOf(trails, slot);
            return age >= 1 && age <= settle;
        },
        boxes);
}

int BoxesToCopy(const TrailExtent& trails, PixelBox* boxes) {
    if (trails.wholeCopyDue || WholeInkedSince(trails, trails.frame - trails.history)) {
        return WholeSurface(trails, boxes);
    }
    const int count = PathBoxes(
        trails, [](int) { return true; }, boxes);
    if (trails.tileInked.empty()) {
        return count;
    }
    // The floor is taken down in whole tiles: the copies take in the tiles
    // their boxes touch, which may make them overlap; copying a pixel twice changes
    // nothing.
    for (int i = 0; i < count; ++i) {
        PixelBox& box = boxes[i];
        box = {box.left / kBandTile * kBandTile, box.top / kBandTile * kBandTile,
               std::min((box.right + kBandTile - 1) / kBandTile * kBandTile, trails.width),
               std::min((box.bottom + kBandTile - 1) / kBandTile * kBandTile, trails.height)};
    }
    return count;
}
