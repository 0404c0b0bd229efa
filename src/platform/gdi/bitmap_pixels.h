// The pixels of a bitmap, in pages the system hands out zeroed on first touch:
// a new bitmap is black without a byte written, and one that stays black (the
// trail fade's layer, which the fade never reads) costs no memory at all.
#pragma once

#include <cstddef>
#include <cstdint>

class BitmapPixels {
public:
    BitmapPixels() = default;
    // `count` black pixels; data() is nullptr when the system has no room.
    explicit BitmapPixels(std::size_t count);
    ~BitmapPixels();
    BitmapPixels(BitmapPixels&& other) noexcept;
    BitmapPixels& operator=(BitmapPixels&& other) noexcept;
    BitmapPixels(const BitmapPixels&) = delete;
    BitmapPixels& operator=(const BitmapPixels&) = delete;

    std::uint32_t* data() const { return pixels_; }

private:
    std::uint32_t* pixels_ = nullptr;
    std::size_t bytes_ = 0;
};
