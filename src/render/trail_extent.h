// Where the back buffer can still change, for the screen savers, which run
// for hours: a frame need not fade or copy the whole screen when most of it
// can no longer change. Pure arithmetic, free of any platform.
//
// A fade leaves a pixel as it is once each of its channels sits at a fixed
// point of the fade: black where the fade truncates, a faint floor (levels
// 1..3 for the program's fade) where it rounds to nearest. Every level
// reaches such a point within FadesToSettle fades (kFadesToSettle for the
// program's). So a pixel that no disc has inked for that many frames (or, where
// the savers take the floor on to black, for the floor's frames after those)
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
#include <cstddef>
#include <cstdint>
#include <vector>

// The fades that take every level up to `from` to a fixed point of a fade
// that moves every channel `alpha` 255ths of the way towards black, whatever
// the blend's rounding: the longest chain of levels each of which such a fade
// may step to when its result lies within one level of the exact
// c * (255 - alpha) / 255, as GDI's does (it rounds to nearest, our layer
// truncates). In whole 255ths, so that it is exact: r is within one level of
// c's fade when |255 r - c (255 - alpha)| < 255.
constexpr int FadesToSettleFrom(int alpha, int from) {
    int chain[256] = {};
    int longest = 0;
    for (int c = 1; c <= from; ++c) {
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

// From any level, 255 down.
constexpr int FadesToSettle(int alpha) {
    return FadesToSettleFrom(alpha, 255);
}

// The highest level such a fade may leave as it is: one whose exact fade lies
// within a level of it, c * alpha < 255. (GDI's rounding keeps about half of
// them: levels 1..3 at the program's fade, 1..127 at the least.)
constexpr int HighestFixedLevel(int alpha) {
    return 254 / alpha;
}

// The program's fade (35) settles within 35 fades: 28 when it truncates, 29
// when it rounds to nearest.
inline constexpr int kFadesToSettle = FadesToSettle(35);
static_assert(kFadesToSettle == 35);

// The highest level a fade that rounds to nearest, as GDI's does, leaves as
// it is: one whose fade, c * alpha / 255, is under half a level (levels 1..3
// at the program's fade, 1..127 at the savers' longest trails).
constexpr int RoundedFloorLevel(int alpha) {
    return 127 / alpha;
}

// Where the fade rounds (GDI), a trail settles on that floor, not on black:
// the Windows savers then take each pixel whose every channel sits on it on
// to black one level a frame, the pace at which a fade that truncates ends a
// trail, so the trail's end follows its own fade pixel by pixel. No level
// falls by more than this in a frame, which no one sees.
inline constexpr int kUnseenLevel = 3;

// The frames of discs the extent keeps: at most those of the gentlest fade
// (1) and its floor taken on to black.
inline constexpr int kMaxHistory = FadesToSettle(1) + RoundedFloorLevel(1);

// The side of the tiles whose last disc tells where the floor may still need
// taking on to black.
inline constexpr int kBandTile = 16;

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
    int width;  // the back buffer's size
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
    // The frames the trail's own fade works on what the discs inked:
    // FadesToSettle of its alpha.
    int settle;
    // Where the savers take their trails on to black, the floor their fade
    // leaves (RoundedFloorLevel of its alpha), which they take down a level
    // a frame; 0 where they do not.
    int floor;
    // The frames of discs kept: the trail's fade and then its floor's.
    int history;
    // With a floor to take on to black: for each tile of kBandTile x
    // kBandTile pixels, row by row, the last frame a disc's box touched it
    // (0, the start, when none did). Empty without.
    int tilesAcross;
    int tilesDown;
    std::vector<std::int64_t> tileInked;
    // The disc boxes of the frames frame - history .. frame, each frame in
    // the slot of its number modulo history + 1, clipped to the surface.
    std::array<std::array<PixelBox, kTrailPaths>, kMaxHistory + 1> inked;
};

// The extent of new surfaces of `width` x `height`, faded by `fadeAlpha`
// each frame and, with `toBlack`, taken on to black where that fade leaves a
// floor: everything counts as inked, and the window gets the whole first
// frame.
TrailExtent StartTrailExtent(int width, int height, int fadeAlpha = 35, bool toBlack = false);

// Moves on to the next frame, forgetting the boxes too old to matter.
void BeginTrailFrame(TrailExtent& trails);

// Records the disc box of the body with index `body` in the current frame.
void RecordDisc(TrailExtent& trails, int body, const PixelBox& box);

// What this frame's fade must cover: all that was inked in the frames before
// it that are still settling. Disjoint boxes, so that no pixel is faded
// twice; returns their count, at most kTrailPaths.
int BoxesToFade(const TrailExtent& trails, PixelBox* boxes);

// Where this frame takes the floor on to black: the tiles a disc touched in
// the frames kept, in runs along each row of tiles, each given to `use` as a
// PixelBox (clipped to the surface). Every pixel inked in those frames lies
// in them; one inked before has reached black, since in the trail's own
// fade's frames it came down to the floor and in the floor's frames from
// there to black. Pixels not on the floor are for the fade alone.
template <typename Use>
void ForEachFloorPiece(const TrailExtent& trails, Use use) {
    const std::int64_t oldest = trails.frame - trails.history;
    const std::int64_t youngest = trails.frame - 1;
    for (int row = 0; row < trails.tilesDown; ++row) {
        const std::int64_t* inked = trails.tileInked.data() + std::size_t(row) * trails.tilesAcross;
        for (int column = 0; column < trails.tilesAcross;) {
            if (inked[column] < oldest || inked[column] > youngest) {
                ++column;
                continue;
            }
            const int start = column;
            while (column < trails.tilesAcross && inked[column] >= oldest &&
                   inked[column] <= youngest) {
                ++column;
            }
            const int bottom = (row + 1) * kBandTile;
            const int right = column * kBandTile;
            use(PixelBox{start * kBandTile, row * kBandTile,
                         right < trails.width ? right : trails.width,
                         bottom < trails.height ? bottom : trails.height});
        }
    }
}

// What this frame may have changed, to be copied to the window: the boxes to
// fade and this frame's discs (where the floor is taken on to black,
// widened to whole tiles), or the whole surface when a whole copy is due
// (which the caller then clears). Returns the count, at most kTrailPaths.
int BoxesToCopy(const TrailExtent& trails, PixelBox* boxes);
