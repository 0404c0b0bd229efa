#include "app/saver_settings.h"

namespace {

// The fade per trail level. On a fade that truncates, white takes 28, 38,
// 52, 73, 103, 132, 191 and 255 frames to reach black: from about a third of
// a second at the program's pace to about three, and longer with a longer
// pause.
constexpr std::uint8_t kTrailAlphas[kMaxTrail] = {35, 24, 16, 10, 6, 4, 2, 1};

// A kept value within [low, high], else the default.
int InRangeOr(const std::optional<std::uint32_t>& value, int low, int high, int fallback) {
    if (!value || *value < static_cast<std::uint32_t>(low) ||
        *value > static_cast<std::uint32_t>(high)) {
        return fallback;
    }
    return static_cast<int>(*value);
}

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

SaverSettings SettingsFromStored(const StoredSettings& stored) {
    const SaverSettings defaults;
    return SaverSettings{
        InRangeOr(stored.delayMicroseconds, kMinDelay, kMaxDelay, defaults.delayMicroseconds),
        InRangeOr(stored.trail, kMinTrail, kMaxTrail, defaults.trail),
        InRangeOr(stored.sizePercent, kMinSize, kMaxSize, defaults.sizePercent),
        InRangeOr(stored.showFps, 0, 1, defaults.showFps ? 1 : 0) == 1,
    };
}
