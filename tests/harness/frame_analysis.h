// What a screenshot shows of Quorandel's frame: where each disc is, and
// whether a disc's colour also appears dimmed, as the trail it leaves.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Rgb {
    int r;
    int g;
    int b;
};

// The body colours, in the order the bodies are drawn.
inline constexpr Rgb kBodyColours[3] = {{255, 100, 50}, {50, 150, 255}, {255, 255, 200}};

struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, row by row
    // The bits of red, green and blue the screen keeps (5, 6, 5 at 16 bits
    // per pixel), up to 8: each channel of `pixels` holds the top ones of
    // the screen's value, the bits below them zero.
    Rgb bits = {8, 8, 8};

    Rgb At(int x, int y) const;
    // A colour as this screen shows it: each channel cut to its bits.
    Rgb Shown(Rgb colour) const;
};

// The pixels of exactly one colour: a disc, where it is whole.
struct DiscSighting {
    int count = 0;
    int left = 0;  // the box around them, inclusive
    int top = 0;
    int right = -1;
    int bottom = -1;

    // A disc in full view: a round patch (as wide as tall, filling most of
    // its box) that does not touch the screen's edge.
    bool Whole(const Screenshot& shot) const;
    double CenterX() const { return (left + right + 1) * 0.5; }
    double CenterY() const { return (top + bottom + 1) * 0.5; }
};

DiscSighting FindDisc(const Screenshot& shot, Rgb colour);

// The trail of a colour: pixels that are the colour dimmed (every channel
// scaled down by one factor, give or take the rounding of each fade), not
// the colour itself and not so dark that the hue is lost.
struct TrailSighting {
    int pixels = 0;
    int levels = 0;  // how many different brightnesses among them
};

TrailSighting FindTrail(const Screenshot& shot, Rgb colour);

// Whether one pixel of the shot is the colour dimmed, as in its trail.
bool IsDimmed(const Screenshot& shot, Rgb colour, std::uint32_t pixel);

// The part of the shot in the box at (left, top), which must lie inside it.
Screenshot CropOf(const Screenshot& shot, int left, int top, int width, int height);

// Writes the screenshot as a binary PPM, for looking at a failure.
bool WritePpm(const Screenshot& shot, const std::string& path);

// Reads a binary PPM of 8 bits a channel (as a compositor's screenshot tool
// writes it); an empty screenshot where it cannot.
Screenshot ReadPpm(const std::string& path);
