// Brushes, bitmaps and memory device contexts, with GDI's rules of selection
// and release.
#include <array>

#include "platform/layer.h"

namespace {

// As many objects as a busy program could hold at once; a Win32 process has a
// quota of this order too. Slots are reused, so the table never grows.
constexpr int kMaxObjects = 4096;
constexpr int kMaxMemoryDcs = 256;

// A handle is the address of its slot, and kind Free marks a slot as vacant.
std::array<GdiObject, kMaxObjects> g_objects;
std::array<HDC__, kMaxMemoryDcs> g_memoryDcs;
HDC__ g_screenDc{DcKind::Screen};

GdiObject g_whiteBrush;
GdiObject g_blackBrush;
GdiObject g_defaultBitmap;  // what a new memory context draws on: one pixel
std::uint32_t g_defaultBitmapPixel = 0;

// The body runs once; WhiteBrush, ScreenDc, GetStockObject and CreateCompatibleDC each call it
// before using a stock object. These objects lie outside g_objects, so they take up no slot.
void InitStockObjects() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    g_whiteBrush.kind = GdiKind::Brush;
    g_whiteBrush.stock = true;
    g_whiteBrush.brushPixel = 0x00FFFFFF;
    g_blackBrush.kind = GdiKind::Brush;
    g_blackBrush.stock = true;
    g_blackBrush.brushPixel = 0;
    g_defaultBitmap.kind = GdiKind::Bitmap;
    g_defaultBitmap.stock = true;
    AttachPixels(g_defaultBitmap.surface, &g_defaultBitmapPixel, 1, 1, 1, true);
}

// Takes the first free slot, or returns null when all are in use. Only kind and selections are set
// here: Release has already emptied bits and surface, while brushPixel keeps its old value until
// CreateSolidBrush writes it.
GdiObject* NewObject(GdiKind kind) {
    for (GdiObject& object : g_objects) {
        if (object.kind == GdiKind::Free) {
            object.kind = kind;
            object.selections = 0;
            return &object;
        }
    }
    return nullptr;
}

// Contexts hold plain pointers to objects, so nothing may still have this one selected. The slot
// can be handed out again at once, and an old handle would then name the new object.
void Release(GdiObject* object) {
    object->kind = GdiKind::Free;
    object->bits = {};
    object->surface = Surface{};
}

// Null is accepted because a context may hold nothing: the screen context starts without a brush,
// so the first brush selected into it replaces null.
void Deselect(GdiObject* object) {
    if (object != nullptr) {
        --object->selections;
    }
}

}  // namespace

GdiObject* ObjectFromHandle(HGDIOBJ handle) {
    auto* object = static_cast<GdiObject*>(handle);
    if (object == &g_whiteBrush || object == &g_blackBrush || object == &g_defaultBitmap) {
        return object;
    }
    // The range test comes first, so kind is read only through a pointer that lies inside the
    // table.
    if (!InTable(object, g_objects) || object->kind == GdiKind::Free) {
        return nullptr;
    }
    return object;
}

HDC DcFromHandle(HDC hdc) {
    if (hdc == &g_screenDc) {
        return hdc;
    }
    if (InTable(hdc, g_memoryDcs)) {
        return hdc->kind == DcKind::Free ? nullptr : hdc;
    }
    // Window contexts are not in either place checked above, so the window side decides about any
    // other handle.
    return WindowDcFromHandle(hdc);
}

Surface* DrawingSurface(HDC dc) {
    switch (dc->kind) {
        case DcKind::Memory:
            // A memory context always has a bitmap: CreateCompatibleDC gives it the default one,
            // and SelectObject only swaps it for another.
            return &dc->bitmap->surface;
        case DcKind::Window:
            return WindowSurface(dc->window);
        default:
            return nullptr;
    }
}

GdiObject* WhiteBrush() {
    InitStockObjects();
    return &g_whiteBrush;
}

HDC ScreenDc() {
    InitStockObjects();
    return &g_screenDc;
}

// Counts occupied slots in both tables. Stock objects, the screen context and window contexts are
// left out.
DWORD WINAPI GetGuiResources(HANDLE process, DWORD flags) {
    if (process != GetCurrentProcess() || flags != GR_GDIOBJECTS) {
        return 0;
    }
    DWORD count = 0;
    for (const GdiObject& object : g_objects) {
        count += object.kind != GdiKind::Free ? 1 : 0;
    }
    for (const HDC__& dc : g_memoryDcs) {
        count += dc.kind != DcKind::Free ? 1 : 0;
    }
    return count;
}

HGDIOBJ WINAPI GetStockObject(int index) {
    InitStockObjects();
    switch (index) {
        case WHITE_BRUSH:
            return &g_whiteBrush;
        case BLACK_BRUSH:
            return &g_blackBrush;
        default:
            return nullptr;
    }
}

HBRUSH WINAPI CreateSolidBrush(COLORREF color) {
    GdiObject* brush = NewObject(GdiKind::Brush);
    if (brush == nullptr) {
        return nullptr;
    }
    // For example, colour 0x00102030 becomes pixel 0x00302010; the mask drops the top byte.
    brush->brushPixel = PixelFromColor(color & 0x00FFFFFFu);
    return reinterpret_cast<HBRUSH>(brush);
}

HBITMAP WINAPI CreateCompatibleBitmap(HDC hdc, int width, int height) {
    // Every surface of this layer has the screen's format, 32-bit XRGB.
    if (DcFromHandle(hdc) == nullptr || width <= 0 || height <= 0) {
        return nullptr;
    }
    GdiObject* bitmap = NewObject(GdiKind::Bitmap);
    if (bitmap == nullptr) {
        return nullptr;
    }
    // Widening before the multiplication matters: 50000 by 50000 is 2,500,000,000 pixels, more
    // than a 32-bit int holds.
    bitmap->bits = BitmapPixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    if (bitmap->bits.data() == nullptr) {
        // The slot was claimed before the pixels were obtained, so a failure has to give it back.
        Release(bitmap);
        return nullptr;
    }
    // Rows are packed without padding, so the pitch equals the width.
    AttachPixels(bitmap->surface, bitmap->bits.data(), width, height, width, true);
    return reinterpret_cast<HBITMAP>(bitmap);
}

HDC WINAPI CreateCompatibleDC(HDC hdc) {
    InitStockObjects();
    if (hdc != nullptr && DcFromHandle(hdc) == nullptr) {
        return nullptr;
    }
    for (HDC__& dc : g_memoryDcs) {
        if (dc.kind == DcKind::Free) {
            dc.kind = DcKind::Memory;
            dc.brush = &g_whiteBrush;
            dc.bitmap = &g_defaultBitmap;
            // Stock objects are counted like any other, so Deselect needs no special case for
            // them.
            ++g_whiteBrush.selections;
            ++g_defaultBitmap.selections;
            return &dc;
        }
    }
    return nullptr;
}

// Both counts must drop before the record is overwritten, since that loses the pointers. The reset
// also sets kind to Free, which makes a memory context's slot available again.
void ReleaseSelections(HDC dc) {
    Deselect(dc->brush);
    Deselect(dc->bitmap);
    *dc = HDC__{};
}

BOOL WINAPI DeleteDC(HDC hdc) {
    HDC dc = DcFromHandle(hdc);
    if (dc == nullptr || dc->kind != DcKind::Memory) {
        return FALSE;
    }
    ReleaseSelections(dc);
    return TRUE;
}

HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ handle) {
    HDC dc = DcFromHandle(hdc);
    GdiObject* object = ObjectFromHandle(handle);
    if (dc == nullptr || object == nullptr) {
        return nullptr;
    }
    // A brush fits any live context, a bitmap only a memory context. The default bitmap is stock
    // and may be in many contexts at once, hence its exemption from the selection count.
    GdiObject** slot = nullptr;
    if (object->kind == GdiKind::Brush) {
        slot = &dc->brush;
    } else if (dc->kind == DcKind::Memory && (object->selections == 0 || object->stock ||
                                              dc->bitmap == object)) {
        // A bitmap can be selected into one memory context at a time.
        slot = &dc->bitmap;
    } else {
        return nullptr;
    }
    GdiObject* previous = *slot;
    // Selecting what is already there leaves the counts alone.
    if (previous == object) {
        return previous;
    }
    // Selecting a fresh bitmap over the default one takes its count from 0 to 1 and lowers the
    // default's by one. The previous object is returned so the caller can select it back later.
    ++object->selections;
    *slot = object;
    Deselect(previous);
    return previous;
}

BOOL WINAPI DeleteObject(HGDIOBJ handle) {
    GdiObject* object = ObjectFromHandle(handle);
    if (object == nullptr) {
        return FALSE;
    }
    if (object->stock) {
        return TRUE;
    }
    if (object->selections > 0) {
        // As GDI documents: an object selected into a context is not deleted.
        return FALSE;
    }
    Release(object);
    return TRUE;
}
