#include "frame_copy.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include <benchmark/benchmark.h>

FrameCopy MakeFrameCopy(int width, int height) {
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // Non-zero source pixels: the copy must not meet pages the kernel backs
    // with its shared zero page.
    return FrameCopy{std::vector<std::uint32_t>(pixels, 0x00402010u),
                     std::vector<std::uint32_t>(pixels, 0u)};
}

void CopyFrame(FrameCopy& copy) {
    std::memcpy(copy.to.data(), copy.from.data(), copy.from.size() * sizeof(std::uint32_t));
    benchmark::ClobberMemory();
}

double MedianCopySeconds(FrameCopy& copy) {
    constexpr int kCopies = 31;
    std::vector<double> seconds;
    seconds.reserve(kCopies);
    CopyFrame(copy);  // brings both buffers into the state a series keeps them in
    for (int i = 0; i < kCopies; ++i) {
        const auto start = std::chrono::steady_clock::now();
        CopyFrame(copy);
        const auto end = std::chrono::steady_clock::now();
        seconds.push_back(std::chrono::duration<double>(end - start).count());
    }
    std::nth_element(seconds.begin(), seconds.begin() + kCopies / 2, seconds.end());
    return seconds[kCopies / 2];
}
