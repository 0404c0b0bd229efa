/*
 * Owns one anonymous mapping per bitmap: the constructor maps it, a move hands over pointer and
 * length together, the destructor unmaps it. A null pointer marks an object that owns nothing,
 * after a failed mapping or a move.
 */
#include "platform/gdi/bitmap_pixels.h"

#include <sys/mman.h>

#include <utility>

BitmapPixels::BitmapPixels(std::size_t count) : bytes_(count * sizeof(std::uint32_t)) {
    // Anonymous pages are zero until written and take no memory until then.
    void* pages = mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // A count of 0 ends here too, as mmap refuses a zero length.
    if (pages == MAP_FAILED) {
        bytes_ = 0;
        return;
    }
    pixels_ = static_cast<std::uint32_t*>(pages);
}

BitmapPixels::~BitmapPixels() {
    if (pixels_ != nullptr) {
        munmap(pixels_, bytes_);
    }
}

BitmapPixels::BitmapPixels(BitmapPixels&& other) noexcept
    : pixels_(std::exchange(other.pixels_, nullptr)), bytes_(std::exchange(other.bytes_, 0)) {}

BitmapPixels& BitmapPixels::operator=(BitmapPixels&& other) noexcept {
    if (this != &other) {
        this->~BitmapPixels();
        pixels_ = std::exchange(other.pixels_, nullptr);
        bytes_ = std::exchange(other.bytes_, 0);
    }
    return *this;
}
