// The rows EllipseSpans gives, checked as the pictures they paint. The full
// comparison with Wine's GDI, every radius at every clip, is the ellipse probe's;
// these need no Wine and run under the sanitizers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/gdi/ellipse_raster.h"

namespace {

using Picture = std::vector<std::string>;

// Left and top are inside the box, right and bottom just past it. The corners may come in either
// order: Paint sorts them for its own frame.
struct Box {
    int left;
    int top;
    int right;
    int bottom;
};

// The centre lies between pixels, so the side is always even: radius 2 at 0, 0 gives -2 to 2, the
// columns -2, -1, 0 and 1.
Box Circle(int centreX, int centreY, int r) {
    return {centreX - r, centreY - r, centreX + r, centreY + r};
}

// Hands the box on as given, corners unsorted. The buffer holds exactly maxSpans rows and is then
// cut to the count returned, so a box taller than the default 4096 could not come back whole.
std::vector<EllipseSpan> Spans(const Box& box, int maxSpans = 4096) {
    std::vector<EllipseSpan> spans(static_cast<std::size_t>(maxSpans));
    const int count =
        EllipseSpans(box.left, box.top, box.right, box.bottom, spans.data(), maxSpans);
    spans.resize(static_cast<std::size_t>(count));
    return spans;
}

// The pixels of Ellipse(call) within its box, as GDI's pen ('#') and brush
// ('o') would paint them on a background ('.'). Fails the test on spans that
// are out of order or outside the box.
Picture Paint(const Box& call) {
    // Only the picture's frame is sorted; Spans below still gets the call as it came, so a swapped
    // box tests how EllipseSpans itself orders corners. For {20, 10, 0, 0} the frame is {0, 0, 20,
    // 10}.
    const Box box = {std::min(call.left, call.right), std::min(call.top, call.bottom),
                     std::max(call.left, call.right), std::max(call.top, call.bottom)};
    const int width = box.right - box.left;
    const int height = box.bottom - box.top;
    Picture picture(static_cast<std::size_t>(height),
                    std::string(static_cast<std::size_t>(width), '.'));
    // One above the top, so that a first span on the top row passes the strict comparison.
    int previousY = box.top - 1;
    for (const EllipseSpan& span : Spans(call)) {
        EXPECT_GT(span.y, previousY);
        EXPECT_LT(span.y, box.bottom);
        EXPECT_LE(box.left, span.outerLeft);
        EXPECT_LE(span.outerLeft, span.innerLeft);
        EXPECT_LE(span.innerLeft, span.innerRight);
        EXPECT_LE(span.innerRight, span.outerRight);
        EXPECT_LE(span.outerRight, box.right);
        // The expectations above record a failure but carry on, so the bounds are tested again
        // before they become indexes into the picture. The inner edges need no such test: they
        // only choose between the two characters.
        if (span.y <= previousY || span.y >= box.bottom || span.outerLeft < box.left ||
            span.outerRight > box.right) {
            return picture;
        }
        previousY = span.y;
        std::string& row = picture[static_cast<std::size_t>(span.y - box.top)];
        for (int x = span.outerLeft; x < span.outerRight; ++x) {
            // Both ranges are half open. For radius 2 at the origin the second row is "#oo#":
            // outer -2 to 2, inner -1 to 1. When the inner edges are equal the whole row is pen.
            const bool filled = x >= span.innerLeft && x < span.innerRight;
            row[static_cast<std::size_t>(x - box.left)] = filled ? 'o' : '#';
        }
    }
    return picture;
}

// A place beyond the picture counts as unpainted, so a pixel on the box's edge has a neighbour
// outside. The test of y comes before picture[0] is read, which an empty picture does not have.
bool Painted(const Picture& picture, int x, int y) {
    return y >= 0 && y < static_cast<int>(picture.size()) && x >= 0 &&
           x < static_cast<int>(picture[0].size()) &&
           picture[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] != '.';
}

// GDI's discs as Wine's GDI paints them, read back pixel by pixel.
struct MeasuredDisc {
    int r;
    Picture picture;
};

// The pen can be wider than one pixel in a row. In the third row of radius 8 it takes two at each
// end, because that row starts two columns further out than the row above it.
const MeasuredDisc kMeasuredDiscs[] = {
    {2, {".##.", "#oo#", "#oo#", ".##."}},
    {3, {"..##..", ".#oo#.", "#oooo#", "#oooo#", ".#oo#.", "..##.."}},
    {5,
     {"...####...", "..#oooo#..", ".#oooooo#.", "#oooooooo#", "#oooooooo#", "#oooooooo#",
      "#oooooooo#", ".#oooooo#.", "..#oooo#..", "...####..."}},
    {8,
     {".....######.....", "....#oooooo#....", "..##oooooooo##..", "..#oooooooooo#..",
      ".#oooooooooooo#.", "#oooooooooooooo#", "#oooooooooooooo#", "#oooooooooooooo#",
      "#oooooooooooooo#", "#oooooooooooooo#", "#oooooooooooooo#", ".#oooooooooooo#.",
      "..#oooooooooo#..", "..##oooooooo##..", "....#oooooo#....", ".....######....."}},
    {11, {"........######........", "......##oooooo##......", "....##oooooooooo##....",
          "...#oooooooooooooo#...", "..#oooooooooooooooo#..", "..#oooooooooooooooo#..",
          ".#oooooooooooooooooo#.", ".#oooooooooooooooooo#.", "#oooooooooooooooooooo#",
          "#oooooooooooooooooooo#", "#oooooooooooooooooooo#", "#oooooooooooooooooooo#",
          "#oooooooooooooooooooo#", "#oooooooooooooooooooo#", ".#oooooooooooooooooo#.",
          ".#oooooooooooooooooo#.", "..#oooooooooooooooo#..", "..#oooooooooooooooo#..",
          "...#oooooooooooooo#...", "....##oooooooooo##....", "......##oooooo##......",
          "........######........"}},
};

TEST(EllipseSpans, PaintsTheDiscsGdiPaints) {
    for (const MeasuredDisc& disc : kMeasuredDiscs) {
        SCOPED_TRACE(disc.r);
        // Paint counts from the box's corner, so a centre with a negative x and a distant y must
        // still give the picture as listed.
        EXPECT_EQ(Paint(Circle(-7, 10003, disc.r)), disc.picture);
    }
}

// The disc of every radius is 2r across and down, its widest rows fill the box,
// and it is the same shape, mirror-symmetric, wherever its centre lies.
TEST(EllipseSpans, EveryRadiusIsTheSameDiscAtEveryCentre) {
    const int centres[][2] = {{1, -1}, {-3, 7}, {-10000, 9999}, {10000, -10001}};
    for (int r = 2; r <= 55; ++r) {
        SCOPED_TRACE(r);
        const Picture atOrigin = Paint(Circle(0, 0, r));
        // Paint expects strictly rising rows inside the box, so 2r spans in a box 2r high mean
        // that no row is missing.
        ASSERT_EQ(Spans(Circle(0, 0, r)).size(), static_cast<std::size_t>(2 * r));
        // Row r is the first below the centre; with no background in it, the disc reaches both
        // sides of its box.
        EXPECT_EQ(atOrigin[static_cast<std::size_t>(r)].find('.'), std::string::npos);
        Picture mirrored = atOrigin;
        for (std::string& row : mirrored) {
            row.assign(row.rbegin(), row.rend());
        }
        EXPECT_EQ(mirrored, atOrigin);
        // Reversing the order of the rows checks top against bottom, as the loop above checked
        // left against right.
        EXPECT_EQ(Picture(atOrigin.rbegin(), atOrigin.rend()), atOrigin);
        for (const auto& centre : centres) {
            EXPECT_EQ(Paint(Circle(centre[0], centre[1], r)), atOrigin)
                << centre[0] << ", " << centre[1];
        }
    }
}

// The pen takes exactly the pixels with a side neighbour outside the shape,
// for discs and for other boxes alike.
TEST(EllipseSpans, OutlineIsThePixelsWithANeighbourOutside) {
    std::vector<Box> boxes;
    for (int r = 2; r <= 55; ++r) {
        boxes.push_back(Circle(0, 0, r));
    }
    // Flat, tall and odd-sided boxes; 111 is 2 * 55 + 1, an odd side just beyond the largest disc
    // here.
    for (const Box& box :
         {Box{0, 0, 20, 10}, Box{0, 0, 10, 20}, Box{-5, 3, 26, 20}, Box{0, 0, 50, 8},
          Box{0, 0, 3, 40}, Box{0, 0, 7, 7}, Box{0, 0, 111, 111}}) {
        boxes.push_back(box);
    }
    for (const Box& box : boxes) {
        SCOPED_TRACE(::testing::Message()
                     << box.left << ", " << box.top << ", " << box.right << ", " << box.bottom);
        const Picture picture = Paint(box);
        for (int y = 0; y < static_cast<int>(picture.size()); ++y) {
            for (int x = 0; x < static_cast<int>(picture[0].size()); ++x) {
                if (!Painted(picture, x, y)) {
                    continue;
                }
                // Diagonal neighbours do not count. In the second row of radius 3, ".#oo#.", the
                // first 'o' has background diagonally above it and is still brush.
                const bool edge = !Painted(picture, x - 1, y) || !Painted(picture, x + 1, y) ||
                                  !Painted(picture, x, y - 1) || !Painted(picture, x, y + 1);
                EXPECT_EQ(picture[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)],
                          edge ? '#' : 'o')
                    << "pixel " << x << ", " << y;
            }
        }
    }
}

// A box that is not square gets the ellipse inscribed in it: touching all
// four sides, symmetric, the same with its corners given the other way round.
TEST(EllipseSpans, OtherBoxesGiveTheInscribedEllipse) {
    for (const Box& box : {Box{0, 0, 20, 10}, Box{0, 0, 10, 20}, Box{-5, 3, 26, 20},
                           Box{100, -40, 150, -32}, Box{0, 0, 3, 40}}) {
        SCOPED_TRACE(::testing::Message()
                     << box.left << ", " << box.top << ", " << box.right << ", " << box.bottom);
        const Picture picture = Paint(box);
        // Gathers all rows into one: a column turns to '#' once any row paints it and stays so.
        // One left as '.' would mean the shape stops short of a side or has a gap.
        std::string columns(picture[0].size(), '.');
        for (const std::string& row : picture) {
            EXPECT_NE(row.find_first_not_of('.'), std::string::npos) << "an empty row";
            for (std::size_t x = 0; x < row.size(); ++x) {
                columns[x] = row[x] != '.' ? '#' : columns[x];
            }
            EXPECT_EQ(std::string(row.rbegin(), row.rend()), row);
        }
        EXPECT_EQ(columns.find('.'), std::string::npos) << "a column never reached";
        EXPECT_EQ(Picture(picture.rbegin(), picture.rend()), picture);
        // Both pairs of corners are swapped here; swapping only one pair is not tried.
        EXPECT_EQ(Paint({box.right, box.bottom, box.left, box.top}), picture);
    }
}

// With a side of one or two pixels, each pixel has a neighbour outside, so there is no room for
// brush. Comparing with full rows of '#' also demands that the corners are painted.
TEST(EllipseSpans, BoxesTwoPixelsThinAreAllOutline) {
    for (const Box& box : {Box{0, 0, 1, 5}, Box{0, 0, 2, 2}, Box{-4, 7, 5, 9}, Box{3, 3, 5, 30}}) {
        const Picture picture = Paint(box);
        for (const std::string& row : picture) {
            EXPECT_EQ(row, std::string(row.size(), '#'));
        }
    }
}

TEST(EllipseSpans, DrawsNothingForEmptyOnePixelOrHugeBoxes) {
    // No width, no height, a single pixel, then each side in turn one past kEllipseMaxSide. A box
    // one pixel wide but five high does draw, as the test above shows.
    for (const Box& box :
         {Box{5, 5, 5, 9}, Box{5, 5, 9, 5}, Box{5, 5, 6, 6}, Box{0, 0, kEllipseMaxSide + 1, 10},
          Box{0, 0, 10, kEllipseMaxSide + 1}}) {
        EXPECT_TRUE(Spans(box).empty());
    }
}

TEST(EllipseSpans, WritesNoMoreRowsThanAskedTopFirst) {
    const Box box = Circle(40, 30, 20);
    const std::vector<EllipseSpan> all = Spans(box);
    const std::vector<EllipseSpan> first = Spans(box, 3);
    // Stops the test on a wrong count, since the loop uses this size to index both lists.
    ASSERT_EQ(first.size(), 3u);
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].y, all[i].y);
        EXPECT_EQ(first[i].outerLeft, all[i].outerLeft);
        EXPECT_EQ(first[i].innerLeft, all[i].innerLeft);
        EXPECT_EQ(first[i].innerRight, all[i].innerRight);
        EXPECT_EQ(first[i].outerRight, all[i].outerRight);
    }
    // A limit of zero passes a buffer with no elements, so nothing may be written to it.
    EXPECT_TRUE(Spans(box, 0).empty());
}

}  // namespace
