// Device contexts: memory contexts, the screen's, and those of windows, with
// GDI's rules of selection and release.
#include "platform/gdi/gdi_records.h"
#include "platform/gdi/handle_table.h"
#include "platform/gdi/window_seam.h"

namespace {

// Keeps the device contexts behind HDC handles: memory and window contexts live in two fixed-size
// tables, while the screen has one static record. A handle's tag tells DcFromHandle where to look,
// and DrawingSurface then leads from the context to its pixels. Creating a context selects default
// objects into it, SelectObject swaps them, and releasing it gives them up. Through all of this
// each object's selection count has to match the slots that hold it, because that count decides
// whether a bitmap may be selected elsewhere.
constexpr std::size_t kMaxMemoryDcs = 256;
constexpr std::size_t kMaxWindowDcs = 16;  // one for each window the layer can make
constexpr HandleValue kMemoryDcTag = 3;
constexpr HandleValue kWindowDcTag = 4;
constexpr HandleValue kScreenDcTag = 5;

// Built on the first call, so it is ready even for a caller that runs during static
// initialisation.
HandleTable<DeviceContext, kMaxMemoryDcs>& MemoryDcs() {
    static HandleTable<DeviceContext, kMaxMemoryDcs> dcs(kMemoryDcTag);
    return dcs;
}

HandleTable<DeviceContext, kMaxWindowDcs>& WindowDcs() {
    static HandleTable<DeviceContext, kMaxWindowDcs> dcs(kWindowDcTag);
    return dcs;
}

// The context of the whole screen, GetDC(NULL): a source of compatible
// surfaces; nothing draws on it.
DeviceContext g_screenDc{DcKind::Screen};
const HDC g_screenHandle = HandleOf<HDC>(MakeHandleValue(kScreenDcTag, 0, 0));
std::size_t g_windowDcsHandedOut = 0;

// Overwrites the slot without releasing what it held; a caller replacing an object must save the
// old pointer and pass it to Deselect.
void Select(GdiObject*& slot, GdiObject* object) {
    ++object->selections;
    slot = object;
}

void Deselect(GdiObject* object) {
    if (object != nullptr) {
        --object->selections;
    }
}

// Resets the whole record, its handedOut count included, so anything still needed from it must be
// read first.
void ReleaseSelections(DeviceContext& dc) {
    Deselect(dc.brush);
    Deselect(dc.bitmap);
    dc = DeviceContext{};
}

}  // namespace

DeviceContext* DcFromHandle(HDC hdc) {
    const HandleValue value = ValueOf(hdc);
    switch (HandleTag(value)) {
        case kScreenDcTag:
            return hdc == g_screenHandle ? &g_screenDc : nullptr;
        case kMemoryDcTag:
            return MemoryDcs().Find(value);
        case kWindowDcTag:
            return WindowDcs().Find(value);
        default:
            return nullptr;
    }
}

// The bitmap needs no null check: CreateCompatibleDC selects the default one, and SelectObject
// only ever replaces it with another object.
Surface* DrawingSurface(const DeviceContext& dc) {
    switch (dc.kind) {
        case DcKind::Memory:
            return &dc.bitmap->surface;
        case DcKind::Window:
            return ConnectedWindows().surfaceOf(dc.window);
        default:
            return nullptr;
    }
}

std::size_t LiveMemoryDcCount() {
    return MemoryDcs().LiveCount();
}

std::size_t WindowDcsHandedOut() {
    return g_windowDcsHandedOut;
}

HDC CreateWindowDc(HWND window) {
    HandleValue handle = 0;
    DeviceContext* dc = WindowDcs().Add(handle);
    if (dc == nullptr) {
        return nullptr;
    }
    *dc = DeviceContext{DcKind::Window, window};
    Select(dc->brush, WhiteBrush());
    return HandleOf<HDC>(handle);
}

void ReleaseWindowDc(HDC hdc) {
    if (DeviceContext* dc = WindowDcs().Find(ValueOf(hdc))) {
        // The window's end reclaims what GetDC handed out of it.
        g_windowDcsHandedOut -= static_cast<std::size_t>(dc->handedOut);
        ReleaseSelections(*dc);
        WindowDcs().Remove(ValueOf(hdc));
    }
}

HDC WINAPI GetDC(HWND hwnd) {
    if (hwnd == nullptr) {
        return g_screenHandle;
    }
    const HDC hdc = ConnectedWindows().contextOf(hwnd);
    if (DeviceContext* dc = WindowDcs().Find(ValueOf(hdc))) {
        // Counted per context and in total: two GetDC calls and one ReleaseDC on a window leave
        // both one higher. The screen's handle is not counted.
        ++dc->handedOut;
        ++g_windowDcsHandedOut;
    }
    return hdc;
}

int WINAPI ReleaseDC(HWND hwnd, HDC hdc) {
    if (hwnd == nullptr) {
        return hdc == g_screenHandle ? 1 : 0;
    }
    DeviceContext* dc = WindowDcs().Find(ValueOf(hdc));
    // The zero test keeps a surplus release from taking the counts below zero; the context itself
    // stays live for the next GetDC.
    if (dc == nullptr || dc->window != hwnd || dc->handedOut == 0) {
        return 0;
    }
    --dc->handedOut;
    --g_windowDcsHandedOut;
    return 1;
}

HDC WINAPI CreateCompatibleDC(HDC hdc) {
    // Null is accepted, but any other handle must name a live context; nothing is copied from it.
    if (hdc != nullptr && DcFromHandle(hdc) == nullptr) {
        return nullptr;
    }
    HandleValue handle = 0;
    DeviceContext* dc = MemoryDcs().Add(handle);
    if (dc == nullptr) {
        return nullptr;
    }
    dc->kind = DcKind::Memory;
    Select(dc->brush, WhiteBrush());
    Select(dc->bitmap, DefaultBitmap());
    return HandleOf<HDC>(handle);
}

BOOL WINAPI DeleteDC(HDC hdc) {
    DeviceContext* dc = MemoryDcs().Find(ValueOf(hdc));
    if (dc == nullptr) {
        return FALSE;
    }
    // The context gives up what it had selected: its bitmap can then be
    // selected elsewhere, and deleted.
    ReleaseSelections(*dc);
    MemoryDcs().Remove(ValueOf(hdc));
    return TRUE;
}

HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ handle) {
    DeviceContext* dc = DcFromHandle(hdc);
    GdiObject* object = ObjectFromHandle(handle);
    if (dc == nullptr || object == nullptr) {
        return nullptr;
    }
    GdiObject** slot = nullptr;
    if (object->kind == GdiKind::Brush) {
        slot = &dc->brush;
    } else if (dc->kind == DcKind::Memory &&
               (object->selections == 0 || object->stock || dc->bitmap == object)) {
        // A bitmap can be selected into one memory context at a time.
        slot = &dc->bitmap;
    } else {
        return nullptr;
    }
    GdiObject* previous = *slot;
    // Selecting the object already in the slot leaves its count alone. A bitmap held by one
    // context has count 1: another memory context is refused it, while its own gets the same
    // handle back and the count stays 1.
    if (previous != object) {
        Select(*slot, object);
        Deselect(previous);
    }
    return previous->handle;
}
