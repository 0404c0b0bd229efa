// What a user may choose for the screen savers (quorandel.scr and the
// XScreenSaver hack): the pause between frames, the trails' length, the
// discs' size and a frame-rate display. Each default is the program's own,
// which the program always uses. Pure arithmetic, free of any platform.
#pragma once

#include <cstdint>
#include <optional>

struct SaverSettings {
    // The pause after a drawn frame, in microseconds. A pass is ten steps of
    // the simulation, so the pause sets the animation's speed: 0 runs as fast
    // as the machine draws.
    int delayMicroseconds = 10000;
    // 1 (the program's short trails) to kMaxTrail: each level darkens the
    // last frame less, so the trails last longer.
    int trail = 1;
    // The discs' size against the program's, in percent.
    int sizePercent = 100;
    // Frames per second, drawn small in the top left corner.
    bool showFps = false;

    bool operator==(const SaverSettings&) const = default;
};

// The ranges a setting may take; anything outside is refused by the hack's
// options and read as the default from the registry.
inline constexpr int kMinDelay = 0;
inline constexpr int kMaxDelay = 100000;
inline constexpr int kMinTrail = 1;
inline constexpr int kMaxTrail = 8;
inline constexpr int kMinSize = 100;
inline constexpr int kMaxSize = 400;

// The pause in whole milliseconds, as Sleep takes it (rounded to nearest).
std::uint32_t PauseMilliseconds(const SaverSettings& settings);

// How much of the way towards black each frame moves every channel, in
// 255ths: 35 at trail 1, as the program fades, down to 1 at the longest.
std::uint8_t FadeAlpha(const SaverSettings& settings);

// The discs' radius against the program's: 1.0 at the default size.
double DiscScale(const SaverSettings& settings);

// The settings from values as they are kept (Windows keeps them per user in
// the registry, as DWORDs): each one missing (nullopt), or out of its range,
// gives its default; Show frame rate is 0 or 1.
struct StoredSettings {
    std::optional<std::uint32_t> delayMicroseconds;
    std::optional<std::uint32_t> trail;
    std::optional<std::uint32_t> sizePercent;
    std::optional<std::uint32_t> showFps;
};
SaverSettings SettingsFromStored(const StoredSettings& stored);
