// The yardstick of a frame's cost: one plain copy of a screen's pixels,
// width x height x 4 bytes from one buffer to another.
#pragma once

#include <cstdint>
#include <vector>

struct FrameCopy {
    std::vector<std::uint32_t> from;
    std::vector<std::uint32_t> to;
};

// Two buffers of a frame's size, with every page already touched.
FrameCopy MakeFrameCopy(int width, int height);

void CopyFrame(FrameCopy& copy);

// The median time of one copy over a short series, in seconds: what a frame
// is measured against within the same run.
double MedianCopySeconds(FrameCopy& copy);
