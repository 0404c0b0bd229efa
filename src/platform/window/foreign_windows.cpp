// Foreign parents: windows of other programs, in a table of their own. The
// backend watches them (display_driver.h's ForeignFunctions) and says when
// one went; its children here then go too, as X destroyed them with it.
#include "platform/window/foreign_windows.h"
#include "platform/foreign_window.h"
#include "platform/window/window_record.h"

namespace {

constexpr int kMaxForeign = 4;

HandleTable<WindowRecord, kMaxForeign> g_foreign(kForeignWindowTag);

HWND Wrap(unsigned long id, std::string& error) {
    for (std::size_t i = 0; i < g_foreign.Size(); ++i) {
        const WindowRecord* parent = g_foreign.LiveAt(i);
        if (parent != nullptr && parent->foreignId == id) {
            return parent->handle;
        }
    }
    if (g_foreign.LiveCount() == g_foreign.Size()) {
        error = "too many foreign windows";
        return nullptr;
    }
    if (!Driver().foreign.watch(id, error)) {
        return nullptr;
    }
    HandleValue handle = 0;
    WindowRecord* parent = g_foreign.Add(handle);
    parent->handle = HandleOf<HWND>(handle);
    parent->alive = true;
    parent->foreignId = id;
    return parent->handle;
}

}  // namespace

HWND WrapForeignWindow(unsigned long xid, std::string& error) {
    // The backend opens its display as it watches the first one.
    return Wrap(xid, error);
}

HWND WrapRootWindow(std::string& error) {
    unsigned long root = 0;
    if (!Driver().foreign.root(root, error)) {
        return nullptr;
    }
    return Wrap(root, error);
}

const WindowRecord* ForeignFromHandle(HWND hwnd) {
    return g_foreign.Find(ValueOf(hwnd));
}

bool ForeignClientSize(const WindowRecord* parent, int& width, int& height) {
    return Driver().foreign.size(parent->foreignId, width, height);
}

void ForeignWindowDestroyed(unsigned long id) {
    for (std::size_t i = 0; i < g_foreign.Size(); ++i) {
        const WindowRecord* parent = g_foreign.LiveAt(i);
        if (parent == nullptr || parent->foreignId != id) {
            continue;
        }
        const HWND handle = parent->handle;
        g_foreign.Remove(ValueOf(handle));
        for (WindowRecord* child = FirstChildOf(handle); child != nullptr;
             child = FirstChildOf(handle)) {
            DestroyWindow(child->handle);
        }
    }
}
