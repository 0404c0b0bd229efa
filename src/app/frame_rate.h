// The frame rate a screen saver shows when its settings ask: the drawn
// frames counted over about a second, as XScreenSaver's hacks show theirs.
#pragma once

#include <optional>

#include "app/saver_settings.h"
#include "platform/win32.h"
#include "render/renderer.h"

// The caption's text for a rate: "FPS: 61.3"; returns its length, at most
// kFrameRateTextLength. Before a rate is known (a negative one), "FPS: -".
inline constexpr int kFrameRateTextLength = 15;
int FrameRateText(double framesPerSecond, wchar_t (&text)[kFrameRateTextLength + 1]);

class FrameRate {
public:
    // Made for surfaces compatible with `windowDC`, starting at `now`
    // (GetTickCount's milliseconds).
    FrameRate(HDC windowDC, DWORD now);
    ~FrameRate();
    FrameRate(const FrameRate&) = delete;
    FrameRate& operator=(const FrameRate&) = delete;

    // Counts a drawn frame at `now`; a second or more after the count began,
    // the caption takes the rate over that time and the count begins again.
    void CountFrame(DWORD now);

    // The caption to draw over the next frame.
    FrameCaption* Caption() { return &caption_; }

    // Whether the context that keeps what lies under the caption was made.
    bool Made() const { return keepDC_ != nullptr && keepBitmap_ != nullptr; }

    // A frame on new surfaces: nothing is shown of the caption there yet.
    void ShownNowhere() { caption_.shown = {0, 0, 0, 0}; }

private:
    HDC keepDC_;
    HBITMAP keepBitmap_;
    DWORD countSince_;
    int frames_ = 0;
    wchar_t text_[kFrameRateTextLength + 1] = {};
    FrameCaption caption_;
};

// The frame rate to show with these settings, made in `holder` for surfaces
// compatible with `windowDC`: null when the settings do not ask for it, or
// when its context could not be made (the frames then go on without it).
FrameRate* ShownFrameRate(const SaverSettings& settings, HDC windowDC,
                          std::optional<FrameRate>& holder);
