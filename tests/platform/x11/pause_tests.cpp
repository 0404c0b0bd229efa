// The pause between frames on X, which watches SDL's connection as it sleeps
// (so that the next message pump knows without a look of its own whether SDL
// has anything to read). Pointer motion over the window must not cut the pause
// short, or the animation would speed up and cost more; what came during the
// pause must reach the program at the next pump, or Escape would wait several
// frames. On a virtual X screen of the test's own, with the X11 video driver;
// the input comes from other clients of that screen.
#include <SDL.h>
#include <gtest/gtest.h>
// After GoogleTest: Xlib (which SDL's window-system header brings in too)
// defines None, a name GoogleTest uses.
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "harness/test_windows.h"
#include "harness/virtual_screen.h"
#include "harness/x_client.h"
#include "platform/sdl/sdl_window.h"
#include "platform/win32.h"
#include "platform/window/window_record.h"

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

int g_closeRequests = 0;

LRESULT CALLBACK CountCloseRequests(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE) {
        ++g_closeRequests;
        return 0;  // kept open: the test asks again
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Moves the pointer to and fro over a window from a client of its own until
// told to stop, as a user's mouse does while a saver runs.
class PointerWaving {
public:
    PointerWaving(const std::string& display, const WindowBox& over)
        : thread_([this, display, over] {
              Display* x = XOpenDisplay(display.c_str());
              if (x == nullptr) {
                  return;
              }
              for (int step = 0; !stop_; ++step) {
                  MovePointerTo(x, over.x + 10 + step % 50, over.y + 10 + step % 30);
              }
              XCloseDisplay(x);
          }) {}
    ~PointerWaving() {
        stop_ = true;
        thread_.join();
    }

private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

class X11Pause : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(screen_.Start(kWidth, kHeight, "x11-pause-xvfb")) << screen_.Error();
        setenv("DISPLAY", screen_.Name().c_str(), 1);
        unsetenv("SDL_VIDEODRIVER");
        g_closeRequests = 0;
        window_ = CreatePopupWindow(L"quorandel-pause", CountCloseRequests, WS_POPUP | WS_VISIBLE,
                                    kWidth, kHeight);
        ASSERT_NE(window_, nullptr);
        xWindow_ = FindViewableWindow(screen_.Connection(), "Quorandel test").value_or(0);
        ASSERT_NE(xWindow_, 0u);
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        ASSERT_TRUE(SDL_GetWindowWMInfo(SdlWindowOf(WindowFromHandle(window_)->display), &info));
        ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
        sdlConnection_ = ConnectionNumber(info.info.x11.display);
        DrainMessages();
    }
    void TearDown() override {
        if (window_ != nullptr) {
            DestroyWindow(window_);
        }
    }

    // Takes every message the layer has now, leaving SDL's connection read.
    void DrainMessages() {
        for (int pass = 0; pass < 16; ++pass) {
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                DispatchMessageW(&msg);
            }
        }
    }

    // Waits, unread, for something on SDL's connection: input from another
    // client has reached the program's side.
    bool InputArrived() const {
        pollfd ready = {sdlConnection_, POLLIN, 0};
        return poll(&ready, 1, 10000) == 1;
    }

    VirtualScreen screen_;
    HWND window_ = nullptr;
    Window xWindow_ = 0;
    int sdlConnection_ = -1;
};

// Each pause lasts its whole length while motion keeps coming, from its
// start (motion already waiting) to its end. Only a lower bound: the monotonic
// clock before and after a pause can only have moved on by at least as much.
TEST_F(X11Pause, LastsItsLengthHoweverMuchPointerMotionComes) {
    constexpr DWORD kPause = 30;
    const PointerWaving waving(screen_.Name(), BoxOf(screen_.Connection(), xWindow_));
    for (int pause = 0; pause < 5; ++pause) {
        ASSERT_TRUE(InputArrived()) << "no pointer motion reached the program's connection";
        const auto start = std::chrono::steady_clock::now();
        Sleep(kPause);
        const auto lasted = std::chrono::steady_clock::now() - start;
        EXPECT_GE(lasted, std::chrono::milliseconds(kPause)) << "pause " << pause;
        DrainMessages();
    }
}

// A close request waiting when a pause starts reaches the window at the very
// next message pump, pause after pause: none waits for the pump's look that
// runs whatever came, every few passes.
TEST_F(X11Pause, InputWaitingAtItsStartIsTakenAtTheNextPump) {
    for (int round = 0; round < 10; ++round) {
        g_closeRequests = 0;
        RequestClose(screen_.Connection(), xWindow_);
        ASSERT_TRUE(InputArrived()) << "the close request never reached the program's connection";
        Sleep(1);
        MSG msg;
        PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE);
        // SDL may follow the window's close with its quit, a second WM_CLOSE.
        EXPECT_GT(g_closeRequests, 0)
            << "the close request of round " << round << " waits after the pause that saw it";
        DrainMessages();
    }
}

// Whether thread `tid` of this process is asleep (its state in the kernel's
// account of it: S).
bool Asleep(pid_t tid) {
    std::ifstream stat("/proc/self/task/" + std::to_string(tid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t name = line.rfind(')');
    return name != std::string::npos && name + 2 < line.size() && line[name + 2] == 'S';
}

// A close request that arrives midway through a pause, once the pausing
// thread sleeps, reaches the window at the very next message pump. A round
// counts only where the request was seen on the connection before the pause
// could have ended (a busy machine may hold the sender past it).
TEST_F(X11Pause, InputArrivingMidwayIsTakenAtTheNextPump) {
    using Clock = std::chrono::steady_clock;
    constexpr DWORD kPause = 100;
    const pid_t pausing = static_cast<pid_t>(syscall(SYS_gettid));
    int counted = 0;
    for (int round = 0; round < 50 && counted < 5; ++round) {
        g_closeRequests = 0;
        std::atomic<bool> pauseStarting{false};
        std::atomic<bool> pauseOver{false};
        Clock::time_point seen;
        std::thread sender([&] {
            // Between its word and the pause, the pausing thread makes no
            // call that could sleep: asleep after it, it is in the pause.
            while (!pauseOver && !(pauseStarting && Asleep(pausing))) {
                std::this_thread::yield();
            }
            RequestClose(screen_.Connection(), xWindow_);
            if (InputArrived()) {
                seen = Clock::now();
            }
        });
        const Clock::time_point start = Clock::now();
        pauseStarting = true;
        Sleep(kPause);
        pauseOver = true;
        sender.join();
        ASSERT_NE(seen, Clock::time_point{}) << "the close request never reached the program";
        if (seen - start < std::chrono::milliseconds(kPause)) {
            ++counted;
            MSG msg;
            PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE);
            EXPECT_GT(g_closeRequests, 0) << "the close request that came midway through pause "
                                          << round << " waits after it";
        }
        DrainMessages();
    }
    EXPECT_EQ(counted, 5) << "too few requests came before their pause's end";
}

}  // namespace
