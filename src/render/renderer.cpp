#include "render/renderer.h"

#include <algorithm>

#include "render/disc_placement.h"

static_assert(sizeof(COLORREF) == 4, "a body's colour is the 32-bit Win32 colour word");

namespace {

// The back buffer whose pixels the Windows savers reach: 32 bits a pixel,
// as the window's compatible bitmap is on a screen of true colour.
HBITMAP CreateReachableBackBitmap(RenderSurfaces& surfaces) {
#if defined(_WIN32)
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = surfaces.width;
    info.bmiHeader.biHeight = -surfaces.height;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* pixels = nullptr;
    const HBITMAP bitmap =
        CreateDIBSection(surfaces.windowDC, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
    surfaces.backPixels = static_cast<std::uint32_t*>(pixels);
    return bitmap;
#else
    // Our layer's fade truncates and leaves no floor: nothing to reach.
    return CreateCompatibleBitmap(surfaces.windowDC, surfaces.width, surfaces.height);
#endif
}

enum class BackBuffer { Compatible, Reachable };

RenderSurfaces MakeSurfaces(HWND window, int width, int height, BackBuffer back) {
    RenderSurfaces surfaces{};
    surfaces.window = window;
    surfaces.windowDC = GetDC(window);
    surfaces.width = width;
    surfaces.height = height;

    // The bitmaps are made for the window, not compatible with the new
    // memory contexts, whose initial 1 x 1 bitmap is monochrome.
    surfaces.backDC = CreateCompatibleDC(surfaces.windowDC);
    surfaces.backBitmap = back == BackBuffer::Reachable
                              ? CreateReachableBackBitmap(surfaces)
                              : CreateCompatibleBitmap(surfaces.windowDC, width, height);
    SelectObject(surfaces.backDC, surfaces.backBitmap);

    surfaces.fadeDC = CreateCompatibleDC(surfaces.windowDC);
    surfaces.fadeBitmap = CreateCompatibleBitmap(surfaces.windowDC, width, height);
    SelectObject(surfaces.fadeDC, surfaces.fadeBitmap);

    // FillRect leaves out the right column and bottom row, which lie outside.
    const RECT whole = {0, 0, width, height};
    FillRect(surfaces.fadeDC, &whole, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    return surfaces;
}

}  // namespace

RenderSurfaces CreateRenderSurfaces(HWND window, int width, int height) {
    return MakeSurfaces(window, width, height, BackBuffer::Compatible);
}

RenderSurfaces CreateSaverSurfaces(HWND window, int width, int height) {
    return MakeSurfaces(window, width, height, BackBuffer::Reachable);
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

// Every pixel of the piece whose channels all sit at or under `floor`, and
// are not all black, loses a level in each channel that has one: a pixel
// still fading is the fade's alone, and one on the floor goes on as a fade
// that truncates would take it.
void TakeFloorDown(const RenderSurfaces& surfaces, const PixelBox& piece, int floor) {
    // A channel with a bit set above those of the floor's levels is over the
    // floor: most pixels are told apart by that alone.
    std::uint32_t levels = 1;
    while (levels <= static_cast<std::uint32_t>(floor)) {
        levels <<= 1;
    }
    const std::uint32_t over = 0xFFFFFFu & ~((levels - 1) * 0x010101u);
    const std::uint32_t level = static_cast<std::uint32_t>(floor);
    for (int y = piece.top; y < piece.bottom; ++y) {
        std::uint32_t* row = surfaces.backPixels + std::size_t(y) * surfaces.width;
        for (int x = piece.left; x < piece.right; ++x) {
            const std::uint32_t pixel = row[x];
            if ((pixel & over) != 0 || (pixel & 0xFFFFFFu) == 0) {
                continue;
            }
            const std::uint32_t red = (pixel >> 16) & 0xFF;
            const std::uint32_t green = (pixel >> 8) & 0xFF;
            const std::uint32_t blue = pixel & 0xFF;
            if (red > level || green > level || blue > level) {
                continue;
            }
            row[x] = pixel -
                     ((red != 0 ? 0x10000u : 0) | (green != 0 ? 0x100u : 0) | (blue != 0 ? 1u : 0));
        }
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

    // What settled on the fade's floor, one level a frame on to black.
    if (trails.floor > 0 && surfaces.backPixels != nullptr) {
#if defined(_WIN32)
        GdiFlush();  // the fade is in the pixels before they are read
#endif
        ForEachFloorPiece(
            trails, [&](const PixelBox& piece) { TakeFloorDown(surfaces, piece, trails.floor); });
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
