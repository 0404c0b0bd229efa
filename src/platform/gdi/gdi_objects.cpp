// Brushes and bitmaps, with GDI's rules of deletion.
#include <limits>
#include <new>

#include "platform/gdi/gdi_records.h"
#include "platform/gdi/handle_table.h"

namespace {

// As many objects as a busy program could hold at once; a Win32 process has a
// quota of this order too. Slots are reused, so the table never grows.
constexpr std::size_t kMaxObjects = 4096;
constexpr HandleValue kObjectTag = 1;
constexpr HandleValue kStockTag = 2;

HandleTable<GdiObject, kMaxObjects>& Objects() {
    static HandleTable<GdiObject, kMaxObjects> objects(kObjectTag);
    return objects;
}

// The stock objects, by the handles GetStockObject gives out.
enum StockIndex : HandleValue { kWhiteBrush, kBlackBrush, kDefaultBitmap, kStockCount };

GdiObject* Stock(HandleValue index) {
    static GdiObject objects[kStockCount];
    static std::uint32_t defaultBitmapPixel = 0;
    static const bool made = [] {
        objects[kWhiteBrush].kind = GdiKind::Brush;
        objects[kWhiteBrush].brushPixel = 0x00FFFFFF;
        objects[kBlackBrush].kind = GdiKind::Brush;
        objects[kDefaultBitmap].kind = GdiKind::Bitmap;
        AttachPixels(objects[kDefaultBitmap].surface, &defaultBitmapPixel, 1, 1, 1, true);
        for (HandleValue i = 0; i < kStockCount; ++i) {
            objects[i].stock = true;
            objects[i].handle = HandleOf<HGDIOBJ>(MakeHandleValue(kStockTag, 0, i));
        }
        return true;
    }();
    (void)made;
    return &objects[index];
}

// The largest bitmap made, in bytes of pixels: what a 32-bit program could
// address at all. Larger ones fail as an allocation that cannot be met does.
constexpr std::size_t kMaxBitmapBytes = std::numeric_limits<std::int32_t>::max();

// A new object of `kind` in the table, knowing its own handle; nullptr when
// the table is full.
GdiObject* NewObject(GdiKind kind) {
    HandleValue value = 0;
    GdiObject* object = Objects().Add(value);
    if (object != nullptr) {
        object->kind = kind;
        object->handle = HandleOf<HGDIOBJ>(value);
    }
    return object;
}

}  // namespace

GdiObject* ObjectFromHandle(HGDIOBJ handle) {
    const HandleValue value = ValueOf(handle);
    if (HandleTag(value) == kStockTag) {
        const HandleValue index = value & kHandleIndexMask;
        return value == MakeHandleValue(kStockTag, 0, index) && index < kStockCount ? Stock(index)
                                                                                    : nullptr;
    }
    return Objects().Find(value);
}

GdiObject* WhiteBrush() {
    return Stock(kWhiteBrush);
}

GdiObject* DefaultBitmap() {
    return Stock(kDefaultBitmap);
}

std::size_t LiveObjectCount() {
    return Objects().LiveCount();
}

HGDIOBJ WINAPI GetStockObject(int index) {
    switch (index) {
        case WHITE_BRUSH:
            return Stock(kWhiteBrush)->handle;
        case BLACK_BRUSH:
            return Stock(kBlackBrush)->handle;
        default:
            return nullptr;
    }
}

HBRUSH WINAPI CreateSolidBrush(COLORREF color) {
    GdiObject* brush = NewObject(GdiKind::Brush);
    if (brush == nullptr) {
        return nullptr;
    }
    brush->brushPixel = PixelFromColor(color & 0x00FFFFFFu);
    return static_cast<HBRUSH>(brush->handle);
}

HBITMAP WINAPI CreateCompatibleBitmap(HDC hdc, int width, int height) {
    // Every surface of this layer has the screen's format, 32-bit XRGB.
    if (DcFromHandle(hdc) == nullptr || width <= 0 || height <= 0 ||
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height) >
            kMaxBitmapBytes / sizeof(std::uint32_t)) {
        return nullptr;
    }
    GdiObject* bitmap = NewObject(GdiKind::Bitmap);
    if (bitmap == nullptr) {
        return nullptr;
    }
    bitmap->bits = BitmapPixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    if (bitmap->bits.data() == nullptr) {
        // As Win32: a bitmap the memory cannot hold is not made.
        Objects().Remove(ValueOf(bitmap->handle));
        return nullptr;
    }
    AttachPixels(bitmap->surface, bitmap->bits.data(), width, height, width, true);
    return static_cast<HBITMAP>(bitmap->handle);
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
    Objects().Remove(ValueOf(handle));
    return TRUE;
}
