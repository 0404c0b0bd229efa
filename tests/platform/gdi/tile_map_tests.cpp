// The map of changes' bit primitives on their own, at the edges where they
// can go wrong: the first and last row of a tile, and tile columns either
// side of a word of a band's bits. Drawing reaches them only through whole
// frames, where a bit lost at a word's edge shows as a trail left unfaded
// or a changed row left unsent, far from its cause.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

#include "platform/gdi/tile_map.h"

namespace {

constexpr std::uint64_t Bit(int i) {
    return std::uint64_t{1} << i;
}
constexpr std::uint64_t kAllTiles = ~std::uint64_t{0};

// A map of three bands and four words a band, the last word partly off the
// map, with the tiles `inked` holding inked rows in band 1.
struct MapCase {
    static constexpr int kTiles = 3 * kTilesPerWord + 5;
    ChangeMap map;
    explicit MapCase(const std::set<int>& inked) {
        StartChangeMap(map, kTiles * kTileWidth - 3, 3 * kTileHeight, true);
        for (const int tileX : inked) {
            SetMask(map.inked, map, tileX, 1, RowBits(2, 3));
        }
    }
};
const std::set<int> kInkedTiles = {0,
                                   kTilesPerWord - 1,
                                   kTilesPerWord,
                                   2 * kTilesPerWord - 1,
                                   2 * kTilesPerWord + 2,
                                   MapCase::kTiles - 1};

TEST(TileMap, RowBitsAndRowsWithinCoverTheTilesFirstAndLastRows) {
    struct Case {
        int first, end;
        RowMask bits;
    };
    const Case bits[] = {
        {0, kTileHeight, kAllRows},
        {0, 1, 0x0001},
        {kTileHeight - 1, kTileHeight, static_cast<RowMask>(1u << (kTileHeight - 1))},
        {3, 7, 0x0078},
        {5, 5, 0}};
    for (const Case& c : bits) {
        EXPECT_EQ(RowBits(c.first, c.end), c.bits) << c.first << " to " << c.end;
    }
    struct Within {
        int tileY, top, bottom;
        RowMask rows;
    };
    const int h = kTileHeight;
    const Within within[] = {
        {1, h, 2 * h, kAllRows},                                      // exactly the band
        {1, 0, 10 * h, kAllRows},                                     // past it on both sides
        {1, h + 4, h + 8, RowBits(4, 8)},                             // inside it
        {1, 0, h + 1, 0x0001},                                        // ends on its first row
        {1, 2 * h - 1, 10 * h, static_cast<RowMask>(1u << (h - 1))},  // starts on its last
        {1, 2 * h, 3 * h, 0},                                         // the band below
        {1, 0, h, 0},                                                 // the band above
        {0, 5, 5, 0},                                                 // empty
    };
    for (const Within& c : within) {
        EXPECT_EQ(RowsWithin(c.tileY, c.top, c.bottom), c.rows)
            << "band " << c.tileY << ", rows " << c.top << " to " << c.bottom;
    }
}

TEST(TileMap, TilesWithinAWordStopAtItsEdges) {
    const int w = kTilesPerWord;
    struct Case {
        int index, firstX, lastX;
        std::uint64_t bits;
    };
    const Case cases[] = {
        {0, 0, w - 1, kAllTiles},
        {0, w - 1, w, Bit(w - 1)},
        {1, w - 1, w, Bit(0)},
        {1, w, 2 * w - 1, kAllTiles},
        {1, 0, 5 * w, kAllTiles},
        {1, w + 6, w + 6, Bit(6)},
        {1, w + 2, w + 4, Bit(2) | Bit(3) | Bit(4)},
        {2, 0, 2 * w - 1, 0},
        {0, w, 2 * w, 0},
        {0, 5, 4, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TilesWithin(c.index, c.firstX, c.lastX), c.bits)
            << "word " << c.index << ", tiles " << c.firstX << " to " << c.lastX;
    }
}

// From every start, on and off the map, a word's worth of the band's bits,
// bit i for tile start + i, as the tiles one by one say.
TEST(TileMap, OccupiedFromAnyStartIsTheTilesOneByOne) {
    const MapCase tiles(kInkedTiles);
    for (int start = -2 * kTilesPerWord; start <= MapCase::kTiles + kTilesPerWord; ++start) {
        std::uint64_t expected = 0;
        for (int i = 0; i < kTilesPerWord; ++i) {
            expected |= kInkedTiles.count(start + i) != 0 ? Bit(i) : 0;
        }
        ASSERT_EQ(OccupiedFrom(tiles.map.inked, tiles.map, 1, start), expected) << "from " << start;
        ASSERT_EQ(OccupiedFrom(tiles.map.inked, tiles.map, 0, start), 0u) << "from " << start;
    }
}

TEST(TileMap, NextOccupiedFindsTheNextInkedTileAcrossWords) {
    const MapCase tiles(kInkedTiles);
    const int w = kTilesPerWord;
    struct Case {
        int tileX, lastX, next;
    };
    const Case cases[] = {
        {0, 10, 0},
        {1, 3 * w, w - 1},  // the last tile of the first word
        {w, 3 * w, w},      // the first of the second
        {w + 1, 3 * w, 2 * w - 1},
        {2 * w, 3 * w, 2 * w + 2},  // a word that starts empty
        {2 * w + 3, MapCase::kTiles - 1, MapCase::kTiles - 1},
        {1, w - 2, w - 1},  // none up to lastX: lastX + 1
        {2 * w + 3, 3 * w + 2, 3 * w + 3},
        {MapCase::kTiles, MapCase::kTiles + w, MapCase::kTiles + w + 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NextOccupied(tiles.map.inked, tiles.map, 1, c.tileX, c.lastX), c.next)
            << "from " << c.tileX << " to " << c.lastX;
        EXPECT_EQ(NextOccupied(tiles.map.inked, tiles.map, 2, c.tileX, c.lastX), c.lastX + 1);
    }
}

// A tile's bit follows its mask, in the word the tile lies in and no other.
TEST(TileMap, SetMaskKeepsEachTilesBitInItsOwnWord) {
    MapCase tiles({});
    ChangeMap& map = tiles.map;
    const int w = kTilesPerWord;
    for (const int tileX : {0, w - 1, w, 2 * w, MapCase::kTiles - 1}) {
        SetMask(map.inked, map, tileX, 2, 0x0100);
        for (int index = 0; index < map.wordsAcross; ++index) {
            EXPECT_EQ(WordAt(map.inked, map, 2, index), index == tileX / w ? Bit(tileX % w) : 0u)
                << "tile " << tileX << ", word " << index;
        }
        EXPECT_TRUE(AnyInBand(map.inked, map, 2));
        EXPECT_FALSE(AnyInBand(map.inked, map, 1));
        EXPECT_EQ(MaskOf(map.inked, map, tileX, 2), 0x0100);
        SetMask(map.inked, map, tileX, 2, 0);
        EXPECT_FALSE(AnyInBand(map.inked, map, 2)) << "tile " << tileX;
    }
}

// A new map: every tile fresh, inked as the pixels start, and no bit for a
// tile past the map's last column.
TEST(TileMap, StartsWithABitForEveryTileAndNoneBeyond) {
    for (const bool knownBlack : {true, false}) {
        ChangeMap map;
        StartChangeMap(map, (kTilesPerWord + 2) * kTileWidth - 1, 2 * kTileHeight + 1, knownBlack);
        ASSERT_EQ(map.tilesAcross, kTilesPerWord + 2);
        ASSERT_EQ(map.tilesDown, 3);
        ASSERT_EQ(map.wordsAcross, 2);
        for (int band = 0; band < map.tilesDown; ++band) {
            EXPECT_EQ(WordAt(map.fresh, map, band, 0), kAllTiles);
            EXPECT_EQ(WordAt(map.fresh, map, band, 1), Bit(0) | Bit(1));
            EXPECT_EQ(WordAt(map.inked, map, band, 1), knownBlack ? 0u : Bit(0) | Bit(1));
            EXPECT_EQ(MaskOf(map.inked, map, kTilesPerWord + 1, band), knownBlack ? 0 : kAllRows);
        }
    }
}

// Black written over part of a tile may leave colour in the rest of its row:
// only a tile spanned from side to side, the map's narrower last column
// counted to the map's edge, loses its inked rows.
TEST(TileMap, OnlyASpannedTileIsKnownBlackAfterBlack) {
    const int w = kTileWidth;
    const int width = 3 * w + 5;
    struct Case {
        int left, right, tileX;
        bool spans;
    };
    const Case cases[] = {{0, w, 0, true},
                          {1, w, 0, false},
                          {0, w - 1, 0, false},
                          {0, width, 1, true},
                          {3 * w, width, 3, true},
                          {3 * w, width - 1, 3, false},
                          {3 * w + 1, width, 3, false}};
    for (const Case& c : cases) {
        ChangeMap map;
        StartChangeMap(map, width, kTileHeight, false);
        EXPECT_EQ(SpansTile(map, c.tileX, c.left, c.right), c.spans) << c.left << " to " << c.right;
        MarkWritten(map, {c.left, 3, c.right, 9}, false);
        EXPECT_EQ(MaskOf(map.inked, map, c.tileX, 0),
                  c.spans ? static_cast<RowMask>(kAllRows & ~RowBits(3, 9)) : kAllRows)
            << c.left << " to " << c.right;
    }
}

// Colour written across a word's edge inks and freshens the tiles either side
// of it, in the rows written.
TEST(TileMap, MarkWrittenAcrossAWordsEdgeReachesBothWords) {
    MapCase tiles({});
    ChangeMap& map = tiles.map;
    std::fill(map.fresh.masks.begin(), map.fresh.masks.end(), RowMask{0});
    std::fill(map.fresh.occupied.begin(), map.fresh.occupied.end(), std::uint64_t{0});
    const int edge = kTilesPerWord * kTileWidth;
    MarkWritten(map, {edge - 1, kTileHeight - 1, edge + 1, kTileHeight + 1}, true);
    for (TileRows* rows : {&map.inked, &map.fresh}) {
        EXPECT_EQ(WordAt(*rows, map, 0, 0), Bit(kTilesPerWord - 1));
        EXPECT_EQ(WordAt(*rows, map, 0, 1), Bit(0));
        EXPECT_EQ(WordAt(*rows, map, 1, 0), Bit(kTilesPerWord - 1));
        EXPECT_EQ(WordAt(*rows, map, 1, 1), Bit(0));
        EXPECT_EQ(MaskOf(*rows, map, kTilesPerWord - 1, 0), RowBits(kTileHeight - 1, kTileHeight));
        EXPECT_EQ(MaskOf(*rows, map, kTilesPerWord, 1), RowBits(0, 1));
        EXPECT_EQ(WordAt(*rows, map, 2, 0) | WordAt(*rows, map, 2, 1), 0u);
    }
}

// What a caller makes room for: one rectangle per tile, a narrow last column
// or row a tile of its own.
TEST(TileMap, MostCopiedRectsIsOnePerTile) {
    struct Case {
        int width, height;
        std::size_t most;
    };
    const Case cases[] = {{0, 0, 0},
                          {1, 1, 1},
                          {kTileWidth, kTileHeight, 1},
                          {kTileWidth + 1, kTileHeight, 2},
                          {kTileWidth, 2 * kTileHeight + 1, 3},
                          {120 * kTileWidth, 67 * kTileHeight + 8, 120 * 68}};
    for (const Case& c : cases) {
        EXPECT_EQ(MostCopiedRects(c.width, c.height), c.most) << c.width << " x " << c.height;
    }
}

}  // namespace
