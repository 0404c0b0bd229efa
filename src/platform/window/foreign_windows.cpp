// Foreign parents: windows of other programs, in a table of their own. The
// backend watches them (display_driver.h's ForeignFunctions) and says when
// one went; its children here then go too, as X destroyed them with it.
#include "platform/foreign_window.h"
#include "platform/window/foreign_windows.h"
#include "platform/window/window_record.h"

namespace {

constexpr int kMaxForeign = 4;

std::array<HWND__, kMaxForeign> g_foreign;

HWND Wrap(unsigned long id, std::string& error) {
    HWND slot = nullptr;
    for (HWND__& parent : g_foreign) {
        if (parent.alive && parent.foreignId == id) {
            return &parent;
        }
        if (!parent.alive && slot == nullptr) {
            slot = &parent;
        }
    }
    if (slot == nullptr) {
        error = "too many foreign windows";
        return nullptr;
    }
    if (!Driver().foreign.watch(id, error)) {
        return nullptr;
    }
    *slot = HWND__{};
    slot->alive = true;
    slot->foreignId = id;
    return slot;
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

HWND ForeignFromHandle(HWND hwnd) {
    if (!InTable(hwnd, g_foreign) || !hwnd->alive) {
        return nullptr;
    }
    return hwnd;
}

bool ForeignClientSize(HWND parent, int& width, int& height) {
    return Driver().foreign.size(parent->foreignId, width, height);
}

void ForeignWindowDestroyed(unsigned long id) {
    for (HWND__& parent : g_foreign) {
        if (!parent.alive || parent.foreignId != id) {
            continue;
        }
        parent.alive = false;
        for (HWND child = ChildOf(&parent); child != nullptr; child = ChildOf(&parent)) {
            DestroyWindow(child);
        }
    }
}
