#include "app/saver_settings.h"

namespace {

// The fade per trail level. On a fade that truncates, white takes 28, 38,
// 52, 73, 103, 132, 191 and 255 frames to reach black: from about a third of
// a second at the program's pace to about three, and longer with a longer
// pause.
constexpr std::uint8_t kTrailAlphas[kMaxTrail] = {35, 24, 16, 10, 6, 4, 2, 1};

}  // namespace

std::uint32_t PauseMilliseconds(const SaverSettings& settings) {
    return static_cast<std::uint32_t>((settings.delayMicroseconds + 500) / 1000);
}

std::uint8_t FadeAlpha(const SaverSettings& settings) {
    return kTrailAlphas[settings.trail - kMinTrail];
}

double DiscScale(const SaverSettings& settings) {
    return static_cast<double>(settings.sizePercent) / 100.0;
}
