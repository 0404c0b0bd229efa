// Full screen or miniature: a saver's window frames the bodies at its own
// size only where it is as large as its monitor both ways; a window short of
// the monitor either way shows the monitor's full-screen frame in miniature.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "app/saver_frames.h"

namespace {

struct FramingCase {
    const char* name;
    int width;
    int height;
    bool fullScreen;
};

void PrintTo(const FramingCase& c, std::ostream* out) {
    *out << c.name;
}

// A secondary monitor smaller than the primary one, as XScreenSaver gives
// each monitor its own window.
constexpr FramedScreen kMonitor{1024, 768};

class SaverFramingOnAMonitor : public testing::TestWithParam<FramingCase> {};

TEST_P(SaverFramingOnAMonitor, IsFullScreenOnlyWhereTheWindowCoversTheMonitor) {
    const FramingCase& c = GetParam();
    const FramedScreen framed = SaverFraming(kMonitor, c.width, c.height);
    if (c.fullScreen) {
        EXPECT_EQ(framed.width, 0);
        EXPECT_EQ(framed.height, 0);
    } else {
        EXPECT_EQ(framed.width, kMonitor.width);
        EXPECT_EQ(framed.height, kMonitor.height);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, SaverFramingOnAMonitor,
                         testing::Values(FramingCase{"the_monitors_size", 1024, 768, true},
                                         FramingCase{"larger_than_the_monitor", 1600, 900, true},
                                         FramingCase{"as_wide_but_shorter", 1024, 600, false},
                                         FramingCase{"as_tall_but_narrower", 800, 768, false},
                                         FramingCase{"one_row_short", 1024, 767, false},
                                         FramingCase{"wider_but_shorter", 1600, 700, false},
                                         FramingCase{"a_preview_pane", 400, 300, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
