/*
 * Turns XRGB pixels into a screen's own 16- or 32-bit words. The channel masks are first reduced
 * to a shift and a width each, and every pixel's three bytes are then rescaled, shifted and ORed
 * together. A refused layout has bytesPerPixel 0, and ConvertRect writes nothing for it.
 */
#include "platform/gdi/pixel_layout.h"

#include <bit>
#include <cstring>

#include "platform/gdi/surface.h"

namespace {

// The place of one mask, or bits 0 when it is no single run of 1..16 bits.
ChannelPlace PlaceOf(std::uint32_t mask) {
    // Counting the trailing zeros of 0 gives 32, too far to shift a 32-bit mask by.
    if (mask == 0) {
        return {};
    }
    const int shift = std::countr_zero(mask);
    const int bits = std::popcount(mask);
    // A gap shows here: 0x0A gives shift 1 and bits 2, but 0x05 is not 0x03.
    const bool oneRun = (mask >> shift) == (1u << bits) - 1u;
    return oneRun && bits <= 16 ? ChannelPlace{shift, bits} : ChannelPlace{};
}

// Our 8-bit channel `value` in the screen's place.
std::uint32_t Place(std::uint32_t value, const ChannelPlace& place) {
    // Full 0xFF becomes 0x1F in 5 bits and 0x3FC in 10, the low bits left zero.
    const std::uint32_t scaled =
        place.bits <= 8 ? value >> (8 - place.bits) : value << (place.bits - 8);
    return scaled << place.shift;
}

// In 5/6/5, 0x00FF8000 gives 0xF800 | 0x0400 = 0xFC00.
std::uint32_t Converted(std::uint32_t pixel, const PixelLayout& layout) {
    return Place((pixel >> 16) & 0xFFu, layout.red) | Place((pixel >> 8) & 0xFFu, layout.green) |
           Place(pixel & 0xFFu, layout.blue);
}

template <typename Word>
void ConvertRows(const Surface& from, const PixelRect& rect, const PixelLayout& layout,
                 std::uint8_t* to, int toPitch) {
    for (int y = rect.top; y < rect.bottom; ++y) {
        const std::uint32_t* source = PixelAt(from, rect.left, y);
        // `to` is where pixel (0, 0) goes, not the corner of `rect`, and `toPitch` counts bytes
        // where a surface's pitch counts pixels.
        std::uint8_t* target = to + static_cast<std::ptrdiff_t>(y) * toPitch +
                               static_cast<std::ptrdiff_t>(rect.left) * sizeof(Word);
        for (int x = 0; x < rect.right - rect.left; ++x) {
            const auto word = static_cast<Word>(Converted(source[x], layout));
            // Copied as bytes, so `target` need not be aligned for a Word.
            std::memcpy(target + static_cast<std::ptrdiff_t>(x) * sizeof(Word), &word,
                        sizeof(Word));
        }
    }
}

}  // namespace

PixelLayout LayoutFromMasks(int bitsPerPixel, std::uint32_t redMask, std::uint32_t greenMask,
                            std::uint32_t blueMask) {
    PixelLayout layout{bitsPerPixel / 8, PlaceOf(redMask), PlaceOf(greenMask), PlaceOf(blueMask)};
    const bool fits =
        (bitsPerPixel == 16 && ((redMask | greenMask | blueMask) >> 16) == 0) || bitsPerPixel == 32;
    // Channels sharing a bit would mix when ORed together.
    const bool disjoint =
        (redMask & greenMask) == 0 && (redMask & blueMask) == 0 && (greenMask & blueMask) == 0;
    if (!fits || !disjoint || layout.red.bits == 0 || layout.green.bits == 0 ||
        layout.blue.bits == 0) {
        layout.bytesPerPixel = 0;
    }
    return layout;
}

bool IsOurLayout(const PixelLayout& layout) {
    return layout.bytesPerPixel == 4 && layout.red.shift == 16 && layout.red.bits == 8 &&
           layout.green.shift == 8 && layout.green.bits == 8 && layout.blue.shift == 0 &&
           layout.blue.bits == 8;
}

void ConvertRect(const Surface& from, const PixelRect& rect, const PixelLayout& layout,
                 std::uint8_t* to, int toPitch) {
    if (layout.bytesPerPixel == 2) {
        ConvertRows<std::uint16_t>(from, rect, layout, to, toPitch);
    } else if (layout.bytesPerPixel == 4) {
        ConvertRows<std::uint32_t>(from, rect, layout, to, toPitch);
    }
}
