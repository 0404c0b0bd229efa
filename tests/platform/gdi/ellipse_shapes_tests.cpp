// The kept rows of an ellipse's size are the rows worked out for it, whatever
// sizes came before: sizes that share a width or a height, more sizes than
// are kept, a size asked for again after it was pushed out.
#include <gtest/gtest.h>

#include <vector>

#include "platform/gdi/ellipse_shapes.h"

namespace {

struct Size {
    int width;
    int height;
};

std::vector<EllipseSpan> Worked(int width, int height, int rows) {
    std::vector<EllipseSpan> spans(8192);
    spans.resize(static_cast<std::size_t>(EllipseSpans(0, 0, width, height, spans.data(), rows)));
    return spans;
}

void ExpectSame(const EllipseShape& shape, const std::vector<EllipseSpan>& expected) {
    ASSERT_EQ(shape.count, static_cast<int>(expected.size()));
    for (int i = 0; i < shape.count; ++i) {
        const EllipseSpan& got = shape.spans[i];
        const EllipseSpan& want = expected[static_cast<std::size_t>(i)];
        EXPECT_EQ(got.y, want.y) << "row " << i;
        EXPECT_EQ(got.outerLeft, want.outerLeft) << "row " << i;
        EXPECT_EQ(got.innerLeft, want.innerLeft) << "row " << i;
        EXPECT_EQ(got.innerRight, want.innerRight) << "row " << i;
        EXPECT_EQ(got.outerRight, want.outerRight) << "row " << i;
    }
}

TEST(EllipseShapes, EachSizeGetsItsOwnRowsWhateverCameBefore) {
    const Size sizes[] = {
        {40, 40}, {40, 46}, {46, 40},   {40, 40}, {46, 46},  // a width or a height in common
        {20, 20}, {30, 30}, {110, 110}, {40, 46},            // more sizes than are kept
        {40, 40}, {46, 40}, {128, 128}, {1, 1},   {0, 9},   {2, 2}, {20, 20},
    };
    for (int round = 0; round < 2; ++round) {
        for (const Size& size : sizes) {
            SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
            ExpectSame(EllipseShapeOfSize(size.width, size.height, 0),
                       Worked(size.width, size.height, size.height));
        }
    }
}

// Boxes larger than any disc are worked out each time, down to the rows wanted.
TEST(EllipseShapes, LargerBoxesGiveTheRowsWanted) {
    ExpectSame(EllipseShapeOfSize(300, 200, 50), Worked(300, 200, 50));
    ExpectSame(EllipseShapeOfSize(129, 129, 200), Worked(129, 129, 129));
    ExpectSame(EllipseShapeOfSize(40, 40, 0), Worked(40, 40, 40));
    ExpectSame(EllipseShapeOfSize(300, 200, -5), Worked(300, 200, 0));
}

}  // namespace
