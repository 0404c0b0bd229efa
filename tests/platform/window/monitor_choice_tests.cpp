// Which monitor a window is on: the one it overlaps most, else the nearest
// (or the primary, or none, as asked), over layouts where the primary
// monitor is not the first, sits right of or below another, and where the
// others reach left of and above its top-left.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "platform/window/monitor_choice.h"

namespace {

// The primary monitor at (0, 0), a smaller one to its left and one below it.
const std::vector<RECT> kLayout = {
    {-1024, 0, 0, 768},    // left of the primary, lower
    {0, 0, 1600, 900},     // the primary
    {0, 900, 1280, 1620},  // below it
};
constexpr int kPrimary = 1;

struct ChoiceCase {
    const char* name;
    RECT window;
    NoOverlap fallback;
    int expected;
};

void PrintTo(const ChoiceCase& c, std::ostream* out) {
    *out << c.name;
}

class MonitorChoice : public testing::TestWithParam<ChoiceCase> {};

TEST_P(MonitorChoice, TakesTheLargestOverlapElseAsAsked) {
    const ChoiceCase& c = GetParam();
    EXPECT_EQ(ChooseMonitor(kLayout, kPrimary, c.window, c.fallback), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, MonitorChoice,
    testing::Values(
        ChoiceCase{"covers_the_left_one", {-1024, 0, 0, 768}, NoOverlap::Nearest, 0},
        ChoiceCase{"pane_inside_the_left_one", {-700, 300, -300, 600}, NoOverlap::None, 0},
        ChoiceCase{"covers_the_primary", {0, 0, 1600, 900}, NoOverlap::None, 1},
        ChoiceCase{"covers_the_one_below", {0, 900, 1280, 1620}, NoOverlap::Primary, 2},
        // Across two monitors: the larger share wins, whichever it is.
        ChoiceCase{"mostly_on_the_left_one", {-600, 100, 200, 500}, NoOverlap::None, 0},
        ChoiceCase{"mostly_on_the_primary", {-200, 100, 600, 500}, NoOverlap::None, 1},
        ChoiceCase{"mostly_below", {100, 800, 500, 1200}, NoOverlap::None, 2},
        // As much on each: the first listed.
        ChoiceCase{"halves_of_left_and_primary", {-100, 100, 100, 200}, NoOverlap::None, 0},
        // On none: the nearest one by the gap between them, the primary, or
        // none.
        ChoiceCase{"right_of_everything", {1700, 100, 1900, 300}, NoOverlap::Nearest, 1},
        ChoiceCase{
            "below_left_nearest_the_left_one", {-900, 800, -800, 850}, NoOverlap::Nearest, 0},
        ChoiceCase{"far_below", {300, 1700, 400, 1800}, NoOverlap::Nearest, 2},
        ChoiceCase{"far_below_for_the_primary", {300, 1700, 400, 1800}, NoOverlap::Primary, 1},
        ChoiceCase{"far_below_for_none", {300, 1700, 400, 1800}, NoOverlap::None, -1},
        // A window of no size on a monitor overlaps none; it lies on it.
        ChoiceCase{"no_size_on_the_one_below", {200, 1000, 200, 1000}, NoOverlap::Nearest, 2},
        // Touching edges are no overlap.
        ChoiceCase{"touching_the_primary_on_its_right", {1600, 0, 1800, 900}, NoOverlap::None, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MonitorChoiceWithoutMonitors, ChoosesNone) {
    EXPECT_EQ(ChooseMonitor({}, 0, RECT{0, 0, 10, 10}, NoOverlap::Nearest), -1);
    EXPECT_EQ(ChooseMonitor({}, 0, RECT{0, 0, 10, 10}, NoOverlap::Primary), -1);
}

}  // namespace
