// A process out of GDI objects, for as long as one of these lives: every
// brush the system would give is held, so that no drawing surface can be
// made, as where a screen is too large for the memory.
#pragma once

#include <vector>

#include "platform/win32.h"

class UsedUpGdiObjects {
public:
    UsedUpGdiObjects() {
        for (HBRUSH brush = CreateSolidBrush(0); brush != nullptr; brush = CreateSolidBrush(0)) {
            held_.push_back(brush);
        }
    }
    ~UsedUpGdiObjects() {
        for (HBRUSH brush : held_) {
            DeleteObject(brush);
        }
    }
    UsedUpGdiObjects(const UsedUpGdiObjects&) = delete;
    UsedUpGdiObjects& operator=(const UsedUpGdiObjects&) = delete;

    // Whether any was to be had at all.
    bool Held() const { return !held_.empty(); }

private:
    std::vector<HBRUSH> held_;
};
