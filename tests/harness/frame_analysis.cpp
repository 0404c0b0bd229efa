/*
 * Finds discs and their trails in a screenshot by colour alone, and moves screenshots to and from
 * PPM files. A disc is matched by exact equality with its colour as the screen can show it, a
 * trail by how close each pixel lies to a scaled-down version of that colour. Both searches depend
 * on the screenshot's bits, which therefore have to describe the screen its pixels came from.
 */
#include "harness/frame_analysis.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

namespace {

// Expects channels from 0 to 255; a larger one would spill into its neighbour.
std::uint32_t Packed(Rgb c) {
    return static_cast<std::uint32_t>((c.r << 16) | (c.g << 8) | c.b);
}

// Each fade rounds every channel on its own, so after a few fades the
// channels drift a little from one common factor.
constexpr double kChannelSlack = 4.0;
// Darker than this, the three channels are too few levels apart to tell a hue.
constexpr int kDarkest = 24;

}  // namespace

Rgb Screenshot::At(int x, int y) const {
    const std::uint32_t p = pixels[static_cast<std::size_t>(y) * width + x];
    return Rgb{static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
               static_cast<int>(p & 0xFF)};
}

Rgb Screenshot::Shown(Rgb colour) const {
    // Shifting down and up again clears the low bits. With bits 5, 6, 5 the colour (255, 100, 50)
    // becomes (248, 100, 48).
    const auto cut = [](int value, int keep) { return value >> (8 - keep) << (8 - keep); };
    return Rgb{cut(colour.r, bits.r), cut(colour.g, bits.g), cut(colour.b, bits.b)};
}

bool DiscSighting::Whole(const Screenshot& shot) const {
    // A patch at the edge may be a disc cut off there, so it does not count as whole. The count is
    // tested first because an empty sighting has no real box.
    if (count == 0 || left == 0 || top == 0 || right == shot.width - 1 ||
        bottom == shot.height - 1) {
        return false;
    }
    const int w = right - left + 1;
    const int h = bottom - top + 1;
    const double circle = 3.14159265358979 * w * h / 4.0;
    // A circle fills pi/4 of its box. A 20 x 20 box would hold about 314 pixels of disc, and 220
    // are enough, which leaves room for something drawn over part of it.
    return std::abs(w - h) <= 1 && count >= 0.7 * circle;
}

DiscSighting FindDisc(const Screenshot& shot, Rgb colour) {
    const std::uint32_t wanted = Packed(shot.Shown(colour));
    DiscSighting disc;
    // Starting past the far edges lets the first match set the box. With no match, left and top
    // stay there, right and bottom stay -1, and count is 0.
    disc.left = shot.width;
    disc.top = shot.height;
    for (int y = 0; y < shot.height; ++y) {
        const std::uint32_t* row = &shot.pixels[static_cast<std::size_t>(y) * shot.width];
        for (int x = 0; x < shot.width; ++x) {
            if (row[x] != wanted) {
                continue;
            }
            ++disc.count;
            disc.left = std::min(disc.left, x);
            disc.right = std::max(disc.right, x);
            disc.top = std::min(disc.top, y);
            disc.bottom = std::max(disc.bottom, y);
        }
    }
    return disc;
}

bool IsDimmed(const Screenshot& shot, Rgb colour, std::uint32_t pixel) {
    if (pixel == Packed(shot.Shown(colour))) {
        return false;
    }
    // A screen with fewer bits cuts each channel by up to one of its steps more.
    const int fewestBits = std::min(shot.bits.r, std::min(shot.bits.g, shot.bits.b));
    // At 8 bits the slack stays 4; at 5 bits a step is 8 levels, so it grows by 7 to 11.
    const double slack = kChannelSlack + ((1 << (8 - fewestBits)) - 1);
    const double length2 =
        double(colour.r) * colour.r + double(colour.g) * colour.g + double(colour.b) * colour.b;
    const int r = (pixel >> 16) & 0xFF;
    const int g = (pixel >> 8) & 0xFF;
    const int b = pixel & 0xFF;
    if (std::max(r, std::max(g, b)) < kDarkest) {
        return false;
    }
    // The factor that brings the colour nearest to this pixel.
    const double k = (double(r) * colour.r + double(g) * colour.g + double(b) * colour.b) / length2;
    // A factor of 1 or more means the pixel is not darker than the colour, so it is no trail.
    if (k <= 0.0 || k >= 1.0) {
        return false;
    }
    return std::abs(r - k * colour.r) <= slack && std::abs(g - k * colour.g) <= slack &&
           std::abs(b - k * colour.b) <= slack;
}

TrailSighting FindTrail(const Screenshot& shot, Rgb colour) {
    TrailSighting trail;
    std::set<int> levels;
    for (std::uint32_t p : shot.pixels) {
        if (IsDimmed(shot, colour, p)) {
            ++trail.pixels;
            // The brightest channel stands for the pixel's level: (128, 50, 25) and (64, 25, 12)
            // make two levels, while pixels sharing a maximum count as one.
            const std::uint32_t brightest =
                std::max((p >> 16) & 0xFF, std::max((p >> 8) & 0xFF, p & 0xFF));
            levels.insert(static_cast<int>(brightest));
        }
    }
    trail.levels = static_cast<int>(levels.size());
    return trail;
}

Screenshot CropOf(const Screenshot& shot, int left, int top, int width, int height) {
    Screenshot part;
    part.width = width;
    part.height = height;
    // Carried over so that colour searches in the part cut colours as they do in the whole shot.
    part.bits = shot.bits;
    part.pixels.reserve(static_cast<std::size_t>(width) * height);
    for (int y = top; y < top + height; ++y) {
        const auto row = shot.pixels.begin() + static_cast<std::ptrdiff_t>(y) * shot.width;
        part.pixels.insert(part.pixels.end(), row + left, row + left + width);
    }
    return part;
}

bool WritePpm(const Screenshot& shot, const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    std::fprintf(file, "P6\n%d %d\n255\n", shot.width, shot.height);
    for (std::uint32_t p : shot.pixels) {
        const unsigned char rgb[3] = {static_cast<unsigned char>(p >> 16),
                                      static_cast<unsigned char>(p >> 8),
                                      static_cast<unsigned char>(p)};
        std::fwrite(rgb, 1, 3, file);
    }
    return std::fclose(file) == 0;
}

Screenshot ReadPpm(const std::string& path) {
    Screenshot shot;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return shot;
    }
    int width = 0;
    int height = 0;
    int max = 0;
    // The header's last number ends with one whitespace byte, then the pixels.
    if (std::fscanf(file, "P6 %d %d %d", &width, &height, &max) == 3 && max == 255 &&
        std::fgetc(file) != EOF && width > 0 && height > 0) {
        std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * height * 3);
        if (std::fread(rgb.data(), 1, rgb.size(), file) == rgb.size()) {
            // The size is set only once all pixels are read, so a short file still gives the empty
            // screenshot. The bits stay at 8 each.
            shot.width = width;
            shot.height = height;
            shot.pixels.resize(static_cast<std::size_t>(width) * height);
            for (std::size_t i = 0; i < shot.pixels.size(); ++i) {
                shot.pixels[i] = (std::uint32_t{rgb[3 * i]} << 16) |
                                 (std::uint32_t{rgb[3 * i + 1]} << 8) | rgb[3 * i + 2];
            }
        }
    }
    std::fclose(file);
    return shot;
}
