/*
 * Picks a monitor in two passes over the list: first by the area it shares with the window, then,
 * only when no area is shared and the caller wants the nearest, by the squared distance between
 * the rectangles. In both passes only a strictly better value replaces the choice, so the earlier
 * entry wins a tie.
 */
#include "platform/window/monitor_choice.h"

#include <algorithm>
#include <cstdint>

namespace {

std::int64_t OverlapArea(const RECT& a, const RECT& b) {
    const std::int64_t across = std::int64_t{std::min(a.right, b.right)} - std::max(a.left, b.left);
    const std::int64_t down = std::int64_t{std::min(a.bottom, b.bottom)} - std::max(a.top, b.top);
    // Both sides are tested, because a monitor lying diagonally off the window gives two negative
    // ones, and their product would pass for a real area.
    return across > 0 && down > 0 ? across * down : 0;
}

// How far apart two rectangles lie along one axis: 0 where they overlap or
// touch on it.
std::int64_t Gap(LONG firstStart, LONG firstEnd, LONG secondStart, LONG secondEnd) {
    return std::max({std::int64_t{0}, std::int64_t{secondStart} - firstEnd,
                     std::int64_t{firstStart} - secondEnd});
}

std::int64_t SquaredDistance(const RECT& a, const RECT& b) {
    const std::int64_t across = Gap(a.left, a.right, b.left, b.right);
    const std::int64_t down = Gap(a.top, a.bottom, b.top, b.bottom);
    return across * across + down * down;
}

}  // namespace

int ChooseMonitor(const std::vector<RECT>& monitors, int primary, const RECT& window,
                  NoOverlap fallback) {
    int chosen = -1;
    std::int64_t largest = 0;
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        const std::int64_t area = OverlapArea(monitors[i], window);
        if (area > largest) {
            largest = area;
            chosen = static_cast<int>(i);
        }
    }
    if (chosen >= 0 || monitors.empty()) {
        return chosen;
    }
    switch (fallback) {
        case NoOverlap::None:
            return -1;
        case NoOverlap::Primary:
            return primary;
        case NoOverlap::Nearest:
        default:
            break;
    }
    // The list has at least one entry here, as the empty one returned above.
    std::int64_t nearest = SquaredDistance(monitors[0], window);
    chosen = 0;
    for (std::size_t i = 1; i < monitors.size(); ++i) {
        const std::int64_t distance = SquaredDistance(monitors[i], window);
        if (distance < nearest) {
            nearest = distance;
            chosen = static_cast<int>(i);
        }
    }
    return chosen;
}
