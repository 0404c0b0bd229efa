/*
 * Counts drawn frames and turns them into caption text about once a second. The caption refers to
 * text_ inside the object, so a new rate is written in place and only the length is updated beside
 * it.
 */
#include "app/frame_rate.h"

#include <cstdio>

int FrameRateText(double framesPerSecond, wchar_t (&text)[kFrameRateTextLength + 1]) {
    char narrow[kFrameRateTextLength + 1];
    // The cap keeps the longest text, "FPS: 99999.0", at 12 characters, within the buffer.
    const int length = framesPerSecond < 0.0
                           ? std::snprintf(narrow, sizeof narrow, "FPS: -")
                           : std::snprintf(narrow, sizeof narrow, "FPS: %.1f",
                                           framesPerSecond < 99999.0 ? framesPerSecond : 99999.0);
    // Runs through `length` itself to copy the terminating zero too.
    for (int i = 0; i <= length; ++i) {
        text[i] = static_cast<wchar_t>(narrow[i]);
    }
    return length;
}

FrameRate::FrameRate(HDC windowDC, DWORD now)
    : keepDC_(CreateCompatibleDC(windowDC)),
      keepBitmap_(CreateCompatibleBitmap(windowDC, kCaptionWidth, kCaptionHeight)),
      countSince_(now) {
    SelectObject(keepDC_, keepBitmap_);
    caption_ = FrameCaption{text_, FrameRateText(-1.0, text_), keepDC_, {0, 0, 0, 0}};
}

FrameRate::~FrameRate() {
    // The context goes first: GDI does not delete a bitmap still selected into one.
    DeleteDC(keepDC_);
    DeleteObject(keepBitmap_);
}

void FrameRate::CountFrame(DWORD now) {
    ++frames_;
    // Unsigned, the difference is right across the tick count's wrap.
    const DWORD elapsed = now - countSince_;
    if (elapsed < 1000) {
        return;
    }
    // 62 frames in 1012 ms give 61.26, shown as "FPS: 61.3".
    caption_.length = FrameRateText(frames_ * 1000.0 / elapsed, text_);
    frames_ = 0;
    countSince_ = now;
}

FrameRate* ShownFrameRate(const SaverSettings& settings, HDC windowDC,
                          std::optional<FrameRate>& holder) {
    if (!settings.showFps) {
        return nullptr;
    }
    holder.emplace(windowDC, GetTickCount());
    return holder->Made() ? &*holder : nullptr;
}
