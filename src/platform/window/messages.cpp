// The thread's message queue: posted messages, the quit message and input, in
// the order in which Win32 hands them out.
#include <array>

#include "platform/window/presentation.h"
#include "platform/window/window_record.h"

namespace {

// A fixed ring of messages; a full queue refuses more, as Win32's does.
class MessageRing {
public:
    bool Push(const MSG& msg) {
        if (count_ == messages_.size()) {
            return false;
        }
        messages_[(first_ + count_) % messages_.size()] = msg;
        ++count_;
        return true;
    }
    // The position of the first message that passes the filter, or -1.
    int Find(HWND hwnd, UINT filterMin, UINT filterMax) const {
        for (std::size_t i = 0; i < count_; ++i) {
            const MSG& msg = messages_[(first_ + i) % messages_.size()];
            const bool windowMatches = hwnd == nullptr || msg.hwnd == hwnd;
            const bool rangeMatches = (filterMin == 0 && filterMax == 0) ||
                                      (msg.message >= filterMin && msg.message <= filterMax);
            if (windowMatches && rangeMatches) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    const MSG& At(int position) const { return messages_[(first_ + position) % messages_.size()]; }
    void RemoveFor(HWND hwnd) {
        for (int position = Find(hwnd, 0, 0); position >= 0; position = Find(hwnd, 0, 0)) {
            Remove(position);
        }
    }
    void Remove(int position) {
        for (std::size_t i = position; i + 1 < count_; ++i) {
            messages_[(first_ + i) % messages_.size()] =
                messages_[(first_ + i + 1) % messages_.size()];
        }
        --count_;
    }

private:
    std::array<MSG, 256> messages_{};
    std::size_t first_ = 0;
    std::size_t count_ = 0;
};

MessageRing g_posted;
MessageRing g_input;
bool g_quitPending = false;
int g_quitCode = 0;

// Turns what the display gathered into window messages. A close request is
// sent to the window procedure at once, as Win32 delivers sent messages
// inside PeekMessage; key strokes are queued as input.
void PumpInput() {
    const DisplayDriver& driver = Driver();
    if (!driver.screen.isOpen()) {
        return;
    }
    driver.foreign.pump();
    driver.events.pump(FirstDisplayWindow());
    DisplayEvent event;
    while (driver.events.next(FirstDisplayWindow(), event)) {
        switch (event.kind) {
            case DisplayEvent::Kind::Key: {
                // The window the display names, or the first: it has the keyboard.
                WindowRecord* window = WindowFromHandle(event.window);
                window = window != nullptr ? window : FirstWindow();
                if (window == nullptr) {
                    break;
                }
                LPARAM flags = 1 | (static_cast<LPARAM>(event.scanCode & 0xFF) << 16);
                if (!event.down) {
                    flags |= static_cast<LPARAM>(3) << 30;
                } else if (event.repeat) {
                    flags |= static_cast<LPARAM>(1) << 30;
                }
                const UINT message = event.down ? WM_KEYDOWN : WM_KEYUP;
                g_input.Push(
                    MSG{window->handle, message, event.virtualKey, flags, event.time, {0, 0}});
                break;
            }
            case DisplayEvent::Kind::Close:
                if (WindowRecord* window = WindowFromHandle(event.window)) {
                    window->proc(event.window, WM_CLOSE, 0, 0);
                }
                break;
            case DisplayEvent::Kind::Exposed:
                if (WindowRecord* window = WindowFromHandle(event.window)) {
                    NeedWholeCopy(window);
                }
                break;
            case DisplayEvent::Kind::Moved:
                if (WindowRecord* window = WindowFromHandle(event.window)) {
                    window->proc(event.window, WM_MOVE, 0, 0);
                }
                break;
            case DisplayEvent::Kind::Quit:
                // The session asks the program to end (or the last window was
                // closed): every window still open gets a close request.
                for (WindowRecord* window = FirstWindow(); window != nullptr;
                     window = FirstWindow()) {
                    const HWND hwnd = window->handle;
                    window->proc(hwnd, WM_CLOSE, 0, 0);
                    if (WindowFromHandle(hwnd) != nullptr) {
                        break;  // the procedure chose to keep it open
                    }
                }
                break;
        }
    }
}

bool TakeFrom(MessageRing& ring, MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax,
              UINT removeMsg) {
    const int position = ring.Find(hwnd, filterMin, filterMax);
    if (position < 0) {
        return false;
    }
    *msg = ring.At(position);
    if ((removeMsg & PM_REMOVE) != 0) {
        ring.Remove(position);
    }
    return true;
}

}  // namespace

void DropMessagesFor(HWND window) {
    g_posted.RemoveFor(window);
    g_input.RemoveFor(window);
}

BOOL WINAPI PeekMessageW(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeMsg) {
    if (msg == nullptr) {
        return FALSE;
    }
    if (TakeFrom(g_posted, msg, hwnd, filterMin, filterMax, removeMsg)) {
        return TRUE;
    }
    // As Win32 documents, the quit message is taken whatever the filter.
    if (g_quitPending) {
        *msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(g_quitCode), 0, 0, {0, 0}};
        if ((removeMsg & PM_REMOVE) != 0) {
            g_quitPending = false;
        }
        return TRUE;
    }
    PumpInput();
    return TakeFrom(g_input, msg, hwnd, filterMin, filterMax, removeMsg) ? TRUE : FALSE;
}

BOOL WINAPI PostMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (hwnd != nullptr && WindowFromHandle(hwnd) == nullptr) {
        return FALSE;
    }
    return g_posted.Push(MSG{hwnd, message, wParam, lParam, 0, {0, 0}}) ? TRUE : FALSE;
}

void WINAPI PostQuitMessage(int exitCode) {
    g_quitPending = true;
    g_quitCode = exitCode;
}

BOOL WINAPI TranslateMessage(const MSG* /*msg*/) {
    // This layer makes no character messages; nothing here reads text.
    return FALSE;
}

LRESULT WINAPI DispatchMessageW(const MSG* msg) {
    WindowRecord* window = msg == nullptr ? nullptr : WindowFromHandle(msg->hwnd);
    if (window == nullptr) {
        return 0;
    }
    return window->proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}
