// Where the back buffer can still change, for the screen savers, which run
// for hours: a frame need not fade or copy the whole screen when most of it
// can no longer change. Pure arithmetic, free of any platform.
//
// A fade leaves a pixel as it is once each of its channels sits at a fixed
// point of the fade: black where the fade truncates, a faint floor (levels
// 1..3 for the program's fade) where it rounds to nearest. Every level
// reaches such a point within FadesToSettle fades (kFadesToSettle for the
// program's). So a pixel that no disc has inked for that many frames (or, where
// the savers take the floor on to black, for their bands' frames after those)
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

// Where the fade rounds (GDI), a trail settles on a floor, not on black: the
// Windows savers then take what settled on to black in bands of frames after
// the trail's own fade, each band fading by twice the alpha of the one before
// (so the levels go on down about a level a frame, the pace at which the
// trail ended, without a jump anyone would see), until what may be left is
// at most kUnseenLevel, which the last band makes black.
inline constexpr int kUnseenLevel = 3;
inline constexpr int kMaxBands = 10;

struct FadeBands {
    int count;
    // Each band's alpha; 255 for the last band of a fade to black, which
    // fills with black.
    int alpha[kMaxBands];
    // The age of a frame's discs (1 the frame before) up to which each band
    // works on them: band k on ages end[k - 1] + 1 .. end[k].
    int end[kMaxBands];
};

// The trail's fade alone (band 0, for FadesToSettle frames), or with the
// bands that take it on to black.
constexpr FadeBands FadeBandsFor(int alpha, bool toBlack) {
    FadeBands bands{1, {alpha}, {FadesToSettle(alpha)}};
    if (!toBlack) {
        return bands;
    }
    int highest = HighestFixedLevel(alpha);
    for (int next = alpha * 2; highest > kUnseenLevel && next < 255; next *= 2) {
        bands.alpha[bands.count] = next;
        bands.end[bands.count] = bands.end[bands.count - 1] + FadesToSettleFrom(next, highest);
        highest = HighestFixedLevel(next);
        ++bands.count;
    }
    bands.alpha[bands.count] = 255;
    bands.end[bands.count] = bands.end[bands.count - 1] + 1;
    ++bands.count;
    return bands;
}

// The frames of discs the extent keeps: at most those of the gentlest fade
// (1) taken on to black.
inline constexpr FadeBands kGentlestBands = FadeBandsFor(1, true);
inline constexpr int kMaxHistory = kGentlestBands.end[kGentlestBands.count - 1];

// The side of the tiles whose age the fade to black follows.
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
    // The fades the frames give what the discs inked: the trail's own, for
    // FadesToSettle of its alpha frames, and where the savers take their
    // trails on to black, the bands after it.
    FadeBands bands;
    // The frames of discs kept: the last band's end.
    int history;
    // With bands past the trail's own fade: for each tile of kBandTile x
    // kBandTile pixels, row by row, the last frame a disc's box touched it
    // (0, the start, when none did). Empty without such bands.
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

// What band `band` (1 on) of the fade to black works on this frame: the
// tiles whose last disc was that band's frames ago, in runs along each row
// of tiles, each given to `use` as a PixelBox (clipped to the surface). A
// tile's age only grows by one a frame or starts again at a new disc, so
// each tile goes through every band in turn, none skipped; every pixel of it
// was last inked at least that long ago, past the trail's own fade, so a
// further fade of the trail's own changes it no more.
template <typename Use>
void ForEachBandPiece(const TrailExtent& trails, int band, Use use) {
    // In the band: inked from frame - end[band] to frame - end[band - 1] - 1.
    const std::int64_t oldest = trails.frame - trails.bands.end[band];
    const std::int64_t youngest = trails.frame - trails.bands.end[band - 1] - 1;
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
// fade and this frame's discs (with bands of a fade to black, widened to
// whole tiles), or the whole surface when a whole copy is due
// (which the caller then clears). Returns the count, at most kTrailPaths.
int BoxesToCopy(const TrailExtent& trails, PixelBox* boxes);
