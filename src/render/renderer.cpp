#include "render/renderer.h"

#include <algorithm>

#include "render/disc_placement.h"

static_assert(sizeof(COLORREF) == 4, "a body's colour is the 32-bit Win32 colour word");

RenderSurfaces CreateRenderSurfaces(HWND window, int width, int height) {
    RenderSurfaces surfaces{};
    surfaces.window = window;
    surfaces.windowDC = GetDC(window);
    surfaces.width = width;
    surfaces.height = height;

    // Both bitmaps are made compatible with the window, not with the new
    // memory contexts, whose initial 1 x 1 bitmap is monochrome.
    surfaces.backDC = CreateCompatibleDC(surfaces.windowDC);
    surfaces.backBitmap = CreateCompatibleBitmap(surfaces.windowDC, width, height);
    SelectObject(surfaces.backDC, surfaces.backBitmap);

    surfaces.fadeDC = CreateCompatibleDC(surfaces.windowDC);
    surfaces.fadeBitmap = CreateCompatibleBitmap(surfaces.windowDC, width, height);
    SelectObject(surfaces.fadeDC, surfaces.fadeBitmap);

    // FillRect leaves out the right column and bottom row, which lie outside.
    const RECT whole = {0, 0, width, height};
    FillRect(surfaces.fadeDC, &whole, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    return surfaces;
}

void ReleaseRenderSurfaces(const RenderSurfaces& surfaces) {
    // A deleted context lets go of what it had selected: the bitmaps, and
    // the last disc's brush, deleted while selected.
    DeleteDC(surfaces.backDC);
    DeleteDC(surfaces.fadeDC);
    DeleteObject(surfaces.backBitmap);
    DeleteObject(surfaces.fadeBitmap);
    // The window's class keeps no context of its own (no CS_OWNDC): each
    // GetDC takes one from the system's, until it is released.
    ReleaseDC(surfaces.window, surfaces.windowDC);
}

bool RenderSurfacesMade(const RenderSurfaces& surfaces) {
    return surfaces.windowDC != nullptr && surfaces.backDC != nullptr &&
           surfaces.fadeDC != nullptr && surfaces.backBitmap != nullptr &&
           surfaces.fadeBitmap != nullptr;
}

namespace {

// Draws the body's disc on the back buffer; returns the box it may have inked.
PixelBox DrawDisc(const RenderSurfaces& surfaces, const Body& body, const ViewFrame& view,
                  double discScale) {
    const DiscPlacement disc = PlaceDisc(body, view, surfaces.width, surfaces.height, discScale);
    const PixelBox box = {disc.screenX - disc.radius, disc.screenY - disc.radius,
                          disc.screenX + disc.radius, disc.screenY + disc.radius};
    HBRUSH brush = CreateSolidBrush(body.color);
    HGDIOBJ previous = SelectObject(surfaces.backDC, brush);
    Ellipse(surfaces.backDC, box.left, box.top, box.right, box.bottom);
    // GDI deletes no object that is selected into a context: the brush is
    // deselected first, or every disc of every frame would leak one.
    SelectObject(surfaces.backDC, previous);
    DeleteObject(brush);
    return box;
}

// The caption's margin from the corner, in pixels.
constexpr int kCaptionMargin = 6;

// Draws the caption on the back buffer, keeping aside what lay under it;
// returns where it was drawn (empty for no caption).
PixelBox DrawCaption(const RenderSurfaces& surfaces, FrameCaption* caption) {
    if (caption == nullptr) {
        return {0, 0, 0, 0};
    }
    SIZE extent = {0, 0};
    GetTextExtentPoint32W(surfaces.backDC, caption->text, caption->length, &extent);
    const PixelBox box = {kCaptionMargin, kCaptionMargin,
                          std::min(kCaptionMargin + static_cast<int>(extent.cx),
                                   std::min(kCaptionWidth, surfaces.width)),
                          std::min(kCaptionMargin + static_cast<int>(extent.cy),
                                   std::min(kCaptionHeight, surfaces.height))};
    if (box.right <= box.left || box.bottom <= box.top) {
        return {0, 0, 0, 0};
    }
    BitBlt(caption->keepDC, 0, 0, box.right - box.left, box.bottom - box.top, surfaces.backDC,
           box.left, box.top, SRCCOPY);
    SetTextColor(surfaces.backDC, RGB(255, 255, 255));
    SetBkColor(surfaces.backDC, RGB(0, 0, 0));
    SetBkMode(surfaces.backDC, OPAQUE);
    TextOutW(surfaces.backDC, box.left, box.top, caption->text, caption->length);
    return box;
}

// After the copy to the window: the back buffer gets back what lay under the
// caption, and the caption remembers where the window shows it.
void TakeBackCaption(const RenderSurfaces& surfaces, FrameCaption* caption, const PixelBox& box) {
    if (caption == nullptr) {
        return;
    }
    if (box.right > box.left && box.bottom > box.top) {
        BitBlt(surfaces.backDC, box.left, box.top, box.right - box.left, box.bottom - box.top,
               caption->keepDC, 0, 0, SRCCOPY);
    }
    caption->shown = box;
}

void CopyBox(const RenderSurfaces& surfaces, const PixelBox& box) {
    if (box.right > box.left && box.bottom > box.top) {
        BitBlt(surfaces.windowDC, box.left, box.top, box.right - box.left, box.bottom - box.top,
               surfaces.backDC, box.left, box.top, SRCCOPY);
    }
}

BLENDFUNCTION FadeOf(const FrameLook& look) {
    BLENDFUNCTION blend = fadeBlend;
    blend.SourceConstantAlpha = look.fadeAlpha;
    return blend;
}

}  // namespace

void RenderFrame(const RenderSurfaces& surfaces, const std::vector<Body>& bodies,
                 const ViewFrame& view, const FrameLook& look) {
    const int width = surfaces.width;
    const int height = surfaces.height;

    AlphaBlend(surfaces.backDC, 0, 0, width, height, surfaces.fadeDC, 0, 0, width, height,
               FadeOf(look));

    for (const Body& body : bodies) {
        DrawDisc(surfaces, body, view, look.discScale);
    }
    const PixelBox caption = DrawCaption(surfaces, look.caption);

    BitBlt(surfaces.windowDC, 0, 0, width, height, surfaces.backDC, 0, 0, SRCCOPY);
    TakeBackCaption(surfaces, look.caption, caption);
}

void RenderSaverFrame(const RenderSurfaces& surfaces, TrailExtent& trails,
                      const std::vector<Body>& bodies, const ViewFrame& view,
                      const FrameLook& look) {
    BeginTrailFrame(trails);
    PixelBox boxes[kTrailPaths];
    const BLENDFUNCTION fade = FadeOf(look);

    const int fades = BoxesToFade(trails, boxes);
    for (int i = 0; i < fades; ++i) {
        const PixelBox& box = boxes[i];
        const int width = box.right - box.left;
        const int height = box.bottom - box.top;
        AlphaBlend(surfaces.backDC, box.left, box.top, width, height, surfaces.fadeDC, box.left,
                   box.top, width, height, fade);
    }

    // What settled on the fade's floor, band by band, on to black.
    for (int band = 1; band < trails.bands.count; ++band) {
        BLENDFUNCTION bandFade = fade;
        bandFade.SourceConstantAlpha = static_cast<BYTE>(trails.bands.alpha[band]);
        const bool black = trails.bands.alpha[band] == 255;
        ForEachBandPiece(trails, band, [&](const PixelBox& piece) {
            if (black) {
                const RECT rect = {piece.left, piece.top, piece.right, piece.bottom};
                FillRect(surfaces.backDC, &rect, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
                return;
            }
            const int width = piece.right - piece.left;
            const int height = piece.bottom - piece.top;
            AlphaBlend(surfaces.backDC, piece.left, piece.top, width, height, surfaces.fadeDC,
                       piece.left, piece.top, width, height, bandFade);
        });
    }

    for (std::size_t i = 0; i < bodies.size(); ++i) {
        RecordDisc(trails, static_cast<int>(i),
                   DrawDisc(surfaces, bodies[i], view, look.discScale));
    }

    const PixelBox caption = DrawCaption(surfaces, look.caption);

    const int copies = BoxesToCopy(trails, boxes);
    for (int i = 0; i < copies; ++i) {
        CopyBox(surfaces, boxes[i]);
    }
    if (look.caption != nullptr) {
        // The caption, and where the last one was: a shorter line leaves
        // nothing of the longer one behind.
        CopyBox(surfaces, caption);
        CopyBox(surfaces, look.caption->shown);
    }
    TakeBackCaption(surfaces, look.caption, caption);
    trails.wholeCopyDue = false;
}
