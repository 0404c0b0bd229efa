// The straightforward way of drawing the program's frames, which the layer's
// change tracking is held to: the whole back buffer faded, the discs drawn,
// the whole of it copied. Pixels are 0x00BBGGRR, as GetPixel reads them.
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "app/frame_pass.h"
#include "platform/win32.h"
#include "render/renderer.h"
#include "render/view_frame.h"
#include "sim/simulation.h"

struct PlainRenderer {
    int width;
    int height;
    std::vector<std::uint32_t> back;
    std::vector<std::uint32_t> window;

    PlainRenderer(int w, int h);
    void Frame(const std::vector<Body>& bodies, const ViewFrame& view);

private:
    void Fill(int y, int left, int right, std::uint32_t color);
};

// The first pixel where a context differs from the plain picture, or -1.
long FirstDifference(HDC dc, const std::vector<std::uint32_t>& expected, int width, int height);

// A run of the program's frames: its size, and the seed of its systems.
struct IdentityCase {
    int width;
    int height;
    unsigned seed;
};

void PrintTo(const IdentityCase& c, std::ostream* out);

// Sizes that are not whole tiles, and seeds whose systems fly apart in the run.
inline constexpr IdentityCase kIdentityCases[] = {{333, 211, 3}, {160, 120, 9}, {517, 64, 5}};

// Runs 2500 passes of a case's seeded systems through `pass` (the program's
// loop, or its steps alone), holding the back buffer and the window's context
// of `surfaces` to the plain renderer after every drawn frame; the run must
// have had trails to fade and systems to replace.
void ExpectPlainFrames(const IdentityCase& c, const RenderSurfaces& surfaces,
                       PassEnd (*pass)(const RenderSurfaces&));
