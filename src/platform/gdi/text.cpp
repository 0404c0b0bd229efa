// Text on software surfaces, in a small bitmap font of our own: the one line
// a screen saver shows of its frame rate. Each glyph is 5 x 7 pixels, drawn
// at twice that size in a cell with a blank column on its right and a blank
// row above and below, so that lines of text set apart.
#include <algorithm>
#include <cstdint>

#include "platform/gdi/gdi_records.h"
#include "platform/gdi/window_seam.h"

namespace {

constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 7;
constexpr int kScale = 2;
constexpr int kCellWidth = (kGlyphWidth + 1) * kScale;
constexpr int kCellHeight = (kGlyphHeight + 2) * kScale;

// A glyph's rows from the top, bit 4 its left column.
using Glyph = std::uint8_t[kGlyphHeight];

struct GlyphOf {
    char character;
    Glyph rows;
};

constexpr GlyphOf kGlyphs[] = {
    {' ', {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}},
    {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}},
    {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}},
    {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}},
    {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}},
    {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}},
    {':', {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00}},
    {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}},
    {'%', {0x18, 0x19, 0x02, 0x04, 0x08, 0x13, 0x03}},
    {'/', {0x00, 0x01, 0x02, 0x04, 0x08, 0x10, 0x00}},
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}},
    {'D', {0x1C, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1C}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}},
    {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}},
    {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}},
    {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}},
    {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}},
    {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}},
    {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}},
    {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x11, 0x0A, 0x04, 0x04, 0x04}},
    {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
};

// What a character the font lacks is drawn as.
constexpr Glyph kHollowBox = {0x1F, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1F};

const std::uint8_t* GlyphFor(wchar_t character) {
    if (character >= L'a' && character <= L'z') {
        character = static_cast<wchar_t>(character - L'a' + L'A');
    }
    for (const GlyphOf& glyph : kGlyphs) {
        if (static_cast<wchar_t>(glyph.character) == character) {
            return glyph.rows;
        }
    }
    return kHollowBox;
}

// Coordinates and their sums, which may pass the ends of an int.
using Wide = std::int64_t;

// Whether the glyph of `character` inks the pixel at (column, row) of its
// cell, counted in pixels from the cell's top left.
bool Inks(wchar_t character, Wide column, Wide row) {
    const Wide unitColumn = column / kScale;
    const Wide unitRow = row / kScale - 1;  // -1 and 7: the blank rows
    if (unitColumn >= kGlyphWidth || unitRow < 0 || unitRow >= kGlyphHeight) {
        return false;
    }
    return ((GlyphFor(character)[unitRow] >> (kGlyphWidth - 1 - unitColumn)) & 1) != 0;
}

}  // namespace

COLORREF WINAPI SetTextColor(HDC hdc, COLORREF color) {
    DeviceContext* dc = DcFromHandle(hdc);
    if (dc == nullptr) {
        return CLR_INVALID;
    }
    const COLORREF previous = dc->textColor;
    dc->textColor = color & 0x00FFFFFFu;
    return previous;
}

COLORREF WINAPI SetBkColor(HDC hdc, COLORREF color) {
    DeviceContext* dc = DcFromHandle(hdc);
    if (dc == nullptr) {
        return CLR_INVALID;
    }
    const COLORREF previous = dc->bkColor;
    dc->bkColor = color & 0x00FFFFFFu;
    return previous;
}

int WINAPI SetBkMode(HDC hdc, int mode) {
    DeviceContext* dc = DcFromHandle(hdc);
    if (dc == nullptr || (mode != TRANSPARENT && mode != OPAQUE)) {
        return 0;
    }
    const int previous = dc->bkMode;
    dc->bkMode = mode;
    return previous;
}

BOOL WINAPI GetTextExtentPoint32W(HDC hdc, LPCWSTR text, int count, SIZE* size) {
    if (DcFromHandle(hdc) == nullptr || (text == nullptr && count > 0) || count < 0 ||
        size == nullptr) {
        return FALSE;
    }
    size->cx = count * kCellWidth;
    size->cy = kCellHeight;
    return TRUE;
}

BOOL WINAPI TextOutW(HDC hdc, int x, int y, LPCWSTR text, int count) {
    DeviceContext* dc = DcFromHandle(hdc);
    if (dc == nullptr || (text == nullptr && count > 0) || count < 0) {
        return FALSE;
    }
    Surface* surface = DrawingSurface(*dc);
    if (surface == nullptr) {
        return FALSE;
    }
    // The cells' box, clipped; cells past the surface's right edge are not
    // looked at, however long the text.
    const Wide right = std::min(Wide{x} + Wide{count} * kCellWidth, Wide{surface->width});
    const Wide bottom = std::min(Wide{y} + kCellHeight, Wide{surface->height});
    const PixelRect cells = {
        static_cast<int>(std::max(Wide{x}, Wide{0})), static_cast<int>(std::max(Wide{y}, Wide{0})),
        static_cast<int>(std::max(right, Wide{0})), static_cast<int>(std::max(bottom, Wide{0}))};
    if (IsEmpty(cells)) {
        return TRUE;
    }
    const std::uint32_t ink = PixelFromColor(dc->textColor);
    const std::uint32_t paper = PixelFromColor(dc->bkColor);
    const bool opaque = dc->bkMode == OPAQUE;
    for (int py = cells.top; py < cells.bottom; ++py) {
        std::uint32_t* row = PixelAt(*surface, 0, py);
        for (int px = cells.left; px < cells.right; ++px) {
            const Wide fromLeft = Wide{px} - x;
            if (Inks(text[fromLeft / kCellWidth], fromLeft % kCellWidth, Wide{py} - y)) {
                row[px] = ink;
            } else if (opaque) {
                row[px] = paper;
            }
        }
    }
    MarkWritten(surface->changes, cells, true);
    if (dc->kind == DcKind::Window) {
        ConnectedWindows().drawnOn(dc->window, cells);
    }
    return TRUE;
}
