// The thread's message queue: posted messages, the quit message and input, in
// the order in which Win32 hands them out.
#include <SDL.h>

#include <array>

#include "platform/window/display_lost.h"
#include "platform/window/presentation.h"
#include "platform/window/window_record.h"
#include "platform/x11/foreign_children.h"
#include "platform/x11/input_waiting.h"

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
            messages_[(first_ + i) % messages_.size()] = messages_[(first_ + i + 1) % messages_.size()];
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

UINT VirtualKey(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) {
        return 'A' + (key - SDLK_a);
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        return '0' + (key - SDLK_0);
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        return VK_F1 + (key - SDLK_F1);
    }
    switch (key) {
        case SDLK_ESCAPE: return VK_ESCAPE;
        case SDLK_RETURN: return VK_RETURN;
        case SDLK_SPACE: return VK_SPACE;
        case SDLK_TAB: return VK_TAB;
        case SDLK_BACKSPACE: return VK_BACK;
        case SDLK_LEFT: return VK_LEFT;
        case SDLK_RIGHT: return VK_RIGHT;
        case SDLK_UP: return VK_UP;
        case SDLK_DOWN: return VK_DOWN;
        default: return 0xFF;  // a key with no virtual-key code here
    }
}

HWND KeyboardWindow(std::uint32_t sdlId) {
    HWND window = WindowFromSdlId(sdlId);
    return window != nullptr ? window : FirstWindow();
}

// Turns what SDL has gathered into window messages. A close request is sent
// to the window procedure at once, as Win32 delivers sent messages inside
// PeekMessage; key strokes are queued as input.
void PumpInput() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        return;
    }
    // One look at the display per call; each SDL_PollEvent would look again.
    PumpForeignEvents();
    // SDL's pump is left out where its X connection has nothing for it, but
    // runs every few calls whatever: it also turns a SIGINT or SIGTERM into
    // its quit event, and does SDL's other periodic work.
    static unsigned skipped = 0;
    constexpr unsigned kMostSkipped = 7;
    if (skipped < kMostSkipped && !X11InputWaiting(FirstWindow() ? FirstWindow()->sdl : nullptr)) {
        ++skipped;
    } else {
        skipped = 0;
        SDL_PumpEvents();
    }
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) {
            HWND window = KeyboardWindow(event.key.windowID);
            if (window == nullptr) {
                continue;
            }
            const bool down = event.type == SDL_KEYDOWN;
            LPARAM flags = 1 | (static_cast<LPARAM>(event.key.keysym.scancode & 0xFF) << 16);
            if (!down) {
                flags |= static_cast<LPARAM>(3) << 30;
            } else if (event.key.repeat != 0) {
                flags |= static_cast<LPARAM>(1) << 30;
            }
            MSG msg{window, down ? static_cast<UINT>(WM_KEYDOWN) : static_cast<UINT>(WM_KEYUP),
                    VirtualKey(event.key.keysym.sym), flags, event.key.timestamp, {0, 0}};
            g_input.Push(msg);
        } else if (event.type == SDL_WINDOWEVENT) {
            HWND window = WindowFromSdlId(event.window.windowID);
            if (window == nullptr) {
                continue;
            }
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    window->proc(window, WM_CLOSE, 0, 0);
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                    NeedWholeCopy(window);
                    break;
                default:
                    break;
            }
        } else if (event.type == SDL_QUIT) {
            EndIfWaylandDisplayIsLost();
            // The session asks the program to end (or the last window was
            // closed): every window still open gets a close request.
            for (HWND window = FirstWindow(); window != nullptr; window = FirstWindow()) {
                window->proc(window, WM_CLOSE, 0, 0);
                if (WindowFromHandle(window) != nullptr) {
                    break;  // the procedure chose to keep it open
                }
            }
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
    HWND window = msg == nullptr ? nullptr : WindowFromHandle(msg->hwnd);
    if (window == nullptr) {
        return 0;
    }
    return window->proc(window, msg->message, msg->wParam, msg->lParam);
}
