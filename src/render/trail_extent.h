// Where the back buffer can still change, for the screen savers, which run
// for hours: a frame need not fade or copy the whole screen when most of it
// can no longer change. Pure arithmetic, free of any platform.
//
// A fade leaves a pixel as it is once each of its channels sits at a fixed
// point of the fade: black where the fade truncates, a faint floor (levels
// 1..3 for the program's fade) where it rounds to nearest. Every level
// reaches such a point within FadesToSettle fades (kFadesToSettle for the
// program's). So a pixel that no disc has inked for that many frames
// is where no fade moves it any more: fading it again, or copying it again to
// a window that shows it already, changes nothing. A frame therefore fades
// only what the discs inked over the last of those frames, draws the
// discs, and copies to the window only that and its own discs.
//
// What was inked is kept per body, one box per frame: the box of its disc.
// The areas a frame works on are, per body, the bounding box of its recent
// disc boxes: one rectangle for each body's recent path, since every drawing
// call carries a cost of its own besides its pixels.
#pragma once

#include <array>
#include <cstdint>

// The fades that take any level to a fixed point of a fade that moves every
// channel `alpha` 255ths of the way towards black, whatever the blend's
// rounding: the longest chain of levels, from 255, each of which such a fade
// may step to when its result lies within one level of the exact
// c * (255 - alpha) / 255, as GDI's does (it rounds to nearest, our layer
// truncates). In whole 255ths, so that it is exact: r is within one level of
// c's fade when |255 r - c (255 - alpha)| < 255.
constexpr int FadesToSettle(int alpha) {
    int chain[256] = {};
    int longest = 0;
    for (int c = 1; c < 256; ++c) {
        int next = -1;
        for (int r = 0; r < c; ++r) {
            const int off = 255 * r - c * (255 - alpha);
            if (off > -255 && off < 255 && chain[r] > next) {
                next = chain[r];
            }
        }
        chain[c] = next < 0 ? 0 : next + 1;
        longest = chain[c] > longest ? chain[c] : longest;
    }
    return longest;
}

// The program's fade (35) settles within 35 fades: 28 when it truncates, 29
// when it rounds to nearest. The savers' longest trails fade by 1, the least
// a fade may.
inline constexpr int kFadesToSettle = FadesToSettle(35);
inline constexpr int kMaxFadesToSettle = FadesToSettle(1);
static_assert(kFadesToSettle == 35);

// The bodies whose paths are kept apart; the discs of any further body join
// the last path (the system has three).
inline constexpr int kTrailPaths = 3;

// A rectangle of pixels: left and top included, right and bottom not. Empty
// when it has no width or no height.
struct PixelBox {
    int left;
    int top;
    int right;
    int bottom;
};

struct TrailExtent {
    int width;   // the back buffer's size
    int height;
    // The frame being drawn, counted from 1; 0 before the first. 64 bits,
    // since a saver left running would use up 32 in eight months.
    std::int64_t frame;
    // Up to this frame the whole back buffer counts as inked: a new bitmap's
    // content is not known, so at the start every pixel may need fading.
    std::int64_t wholeInkedFrame;
    // The window may no longer show what it was last given (it was painted
    // over, or the display changed): the next copy is a whole one.
    bool wholeCopyDue;
    // The fades within which any level settles, for the fade the frames use:
    // FadesToSettle of its alpha.
    int fadesToSettle;
    // The disc boxes of the frames frame - fadesToSettle .. frame, each frame
    // in the slot of its number modulo fadesToSettle + 1, clipped to the
    // surface.
    std::array<std::array<PixelBox, kTrailPaths>, kMaxFadesToSettle + 1> inked;
};

// The extent of new surfaces of `width` x `height`, faded by `fadeAlpha`
// each frame: everything counts as inked, and the window gets the whole
// first frame.
TrailExtent StartTrailExtent(int width, int height, int fadeAlpha = 35);

// Moves on to the next frame, forgetting the boxes too old to matter.
void BeginTrailFrame(TrailExtent& trails);

// Records the disc box of the body with index `body` in the current frame.
void RecordDisc(TrailExtent& trails, int body, const PixelBox& box);

// What this frame's fade must cover: all that was inked in the frames before
// it that are still settling. Disjoint boxes, so that no pixel is faded
// twice; returns their count, at most kTrailPaths.
int BoxesToFade(const TrailExtent& trails, PixelBox* boxes);

// What this frame may have changed, to be copied to the window: the boxes to
// fade and this frame's discs, or the whole surface when a whole copy is due
// (which the caller then clears). Returns the count, at most kTrailPaths.
int BoxesToCopy(const TrailExtent& trails, PixelBox* boxes);
