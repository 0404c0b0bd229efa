// quorandel.scr in the forms the Windows settings start it in, from a host
// window of this test's own, as the settings dialog is: /p inside a window
// (its child at the client size, untouched by input, gone with its parent)
// and /c, no argument or anything else (the message box, which Enter ends).
// Under Wine a child made by another process shows none of its pixels: the
// window tree and the lifetimes are what is tested here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/frame_loop.h"
#include "app/saver_child.h"
#include "app/window_class.h"
#include "platform/win32.h"
#include "render/renderer.h"
#include "sim/simulation.h"
#include "support/test_surface.h"

namespace {

constexpr int kHostWidth = 320;
constexpr int kHostHeight = 240;

// Handles every message queued for this thread's windows, for `milliseconds`.
void PumpFor(DWORD milliseconds) {
    const DWORD start = GetTickCount();
    do {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageW(&msg);
        }
        Sleep(10);
    } while (GetTickCount() - start < milliseconds);
}

// The saver process, started with `arguments` after its name.
class Saver {
public:
    explicit Saver(const std::wstring& arguments) {
        std::wstring commandLine = L"quorandel.scr " + arguments;
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        started_ = CreateProcessW(QUORANDEL_SCR, commandLine.data(), nullptr, nullptr, FALSE, 0,
                                  nullptr, nullptr, &startup, &process_) != 0;
    }
    ~Saver() {
        if (started_) {
            if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
                TerminateProcess(process_.hProcess, 99);
            }
            CloseHandle(process_.hThread);
            CloseHandle(process_.hProcess);
        }
    }
    bool Started() const { return started_; }
    DWORD Id() const { return process_.dwProcessId; }
    bool Running() const { return WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT; }

    // Its exit code once it ended within `milliseconds` (pumping this thread's
    // messages meanwhile), or -1.
    long EndWithin(DWORD milliseconds) {
        const DWORD start = GetTickCount();
        while (Running() && GetTickCount() - start < milliseconds) {
            PumpFor(20);
        }
        DWORD code = 0;
        if (Running() || !GetExitCodeProcess(process_.hProcess, &code)) {
            return -1;
        }
        return static_cast<long>(code);
    }

private:
    PROCESS_INFORMATION process_{};
    bool started_ = false;
};

LRESULT CALLBACK HostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// A visible window with a client area of `width` x `height`.
HWND CreateHost(int width = kHostWidth, int height = kHostHeight) {
    static const bool registered = [] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = HostProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        windowClass.lpszClassName = L"saver-host";
        return RegisterClassW(&windowClass) != 0;
    }();
    if (!registered) {
        return nullptr;
    }
    HWND host = CreateWindowExW(0, L"saver-host", L"host", WS_POPUP | WS_VISIBLE, 40, 30,
                                width, height, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    PumpFor(100);
    return host;
}

// The saver's child window in `host`, once it appeared within 30 s and was
// shown (a window made visible shows only at the end of its making).
HWND WaitForChild(HWND host, const Saver& saver) {
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < 30000 && saver.Running()) {
        HWND child = FindWindowExW(host, nullptr, L"q-orb", nullptr);
        if (child != nullptr && IsWindowVisible(child)) {
            return child;
        }
        PumpFor(50);
    }
    return nullptr;
}

std::wstring HandleNumber(HWND window) {
    return std::to_wstring(static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(window)));
}

TEST(ScrPreview, IsAChildAtTheParentsClientSizeThatInputLeavesAndTheParentsEndEnds) {
    HWND host = CreateHost();
    ASSERT_NE(host, nullptr);
    Saver saver(L"/p " + HandleNumber(host));
    ASSERT_TRUE(saver.Started());

    HWND child = WaitForChild(host, saver);
    ASSERT_NE(child, nullptr) << "no visible q-orb child appeared in the host window";
    EXPECT_EQ(GetParent(child), host);
    EXPECT_NE(GetWindowLongW(child, GWL_STYLE) & WS_CHILD, 0);
    DWORD owner = 0;
    GetWindowThreadProcessId(child, &owner);
    EXPECT_EQ(owner, saver.Id());
    RECT client{};
    GetClientRect(child, &client);
    EXPECT_EQ(client.right - client.left, kHostWidth);
    EXPECT_EQ(client.bottom - client.top, kHostHeight);

    // A click and a key in the preview pane leave it running.
    PostMessageW(child, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    PostMessageW(child, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    PostMessageW(child, WM_KEYDOWN, 'A', 0);
    PostMessageW(child, WM_MOUSEMOVE, 0, MAKELPARAM(200, 150));
    PumpFor(1000);
    EXPECT_TRUE(saver.Running()) << "input in the preview ended it";

    DestroyWindow(host);
    EXPECT_EQ(saver.EndWithin(5000), 0) << "not ended with 0 within 5 s of its parent's end";
}

// The forms that show the settings, which are none: a message box titled
// Quorandel, owned by the window given, that Enter ends with 0.
struct SettingsCase {
    const char* name;
    const wchar_t* arguments;
    bool ownerGiven;  // the host's number follows the arguments
};

void PrintTo(const SettingsCase& c, std::ostream* out) {
    *out << c.name;
}

class ScrSettings : public testing::TestWithParam<SettingsCase> {};

TEST_P(ScrSettings, ShowsTheMessageBoxWhichEnterEndsWithZero) {
    const SettingsCase& c = GetParam();
    HWND host = c.ownerGiven ? CreateHost() : nullptr;
    std::wstring arguments = c.arguments;
    if (c.ownerGiven) {
        ASSERT_NE(host, nullptr);
        arguments += HandleNumber(host);
    }
    Saver saver(arguments);
    ASSERT_TRUE(saver.Started());

    HWND box = nullptr;
    const DWORD start = GetTickCount();
    while (box == nullptr && saver.Running() && GetTickCount() - start < 30000) {
        for (HWND w = FindWindowW(L"#32770", L"Quorandel"); w != nullptr;
             w = FindWindowExW(nullptr, w, L"#32770", L"Quorandel")) {
            DWORD owner = 0;
            GetWindowThreadProcessId(w, &owner);
            if (owner == saver.Id()) {
                box = w;
            }
        }
        PumpFor(50);
    }
    ASSERT_NE(box, nullptr) << "no message box titled Quorandel appeared";
    if (c.ownerGiven) {
        EXPECT_EQ(GetWindow(box, GW_OWNER), host);
    }
    PumpFor(300);
    EXPECT_TRUE(saver.Running()) << "the box went away by itself";

    PostMessageW(box, WM_KEYDOWN, VK_RETURN, 0);
    PostMessageW(box, WM_KEYUP, VK_RETURN, 0);

    EXPECT_EQ(saver.EndWithin(5000), 0) << "not ended with 0 within 5 s of Enter";
    if (host != nullptr) {
        DestroyWindow(host);
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, ScrSettings,
                         testing::Values(SettingsCase{"no_argument", L"", false},
                                         SettingsCase{"c", L"/c", false},
                                         SettingsCase{"c_with_owner", L"/c:", true},
                                         SettingsCase{"unknown", L"/x", false},
                                         SettingsCase{"preview_without_window", L"/p", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The preview's frames as the settings dialog's pane gets them, on a 1920 x
// 1080 screen: all three bodies in at least 80% of samples a second apart
// over 30 s, none in at most 5%. Wine shows none of the pixels one process
// draws into another's child window, so the pass runs here, in the saver's
// child in a host window of this test's, and its back buffer (what each
// frame copies to the pane) is read back. A second of the saver's run holds
// at most a hundred passes, each followed by its 10 ms pause.
struct PreviewPane {
    const char* name;
    int width;
    int height;
};

void PrintTo(const PreviewPane& c, std::ostream* out) {
    *out << c.name;
}

class ScrPreviewPass : public testing::TestWithParam<PreviewPane> {};

TEST_P(ScrPreviewPass, ShowsTheBodiesMostOfTheTime) {
    const PreviewPane& pane = GetParam();
    constexpr FramedScreen kScreen = {1920, 1080};
    constexpr int kPassesPerSecond = 100;
    constexpr int kSeconds = 30;
    constexpr unsigned kSeeds[] = {1, 2, 3, 4, 5};
    const COLORREF colours[3] = {RGB(255, 100, 50), RGB(50, 150, 255), RGB(255, 255, 200)};

    HWND host = CreateHost(pane.width, pane.height);
    ASSERT_NE(host, nullptr);
    RegisterWindowClass(GetModuleHandleW(nullptr), SaverChildProc);
    HWND child = CreateWindowExW(0, L"q-orb", L"Quorandel", WS_CHILD | WS_VISIBLE, 0, 0,
                                 pane.width, pane.height, host, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(child, nullptr);
    const RenderSurfaces surfaces = CreateRenderSurfaces(child, pane.width, pane.height);
    // The preview's own pass: the trails' extent kept, the monitor framed.
    TrailExtent trails = StartTrailExtent(pane.width, pane.height);
    g_running = true;

    int samples = 0;
    int allThree = 0;
    int none = 0;
    for (unsigned seed : kSeeds) {
        std::srand(seed);
        ResetBodies();
        for (int second = 0; second < kSeconds; ++second) {
            for (int pass = 0; pass < kPassesPerSecond; ++pass) {
                RunFramePass(surfaces, &trails, kScreen);
            }
            const std::vector<COLORREF> pixels =
                ReadPixels(surfaces.backDC, pane.width, pane.height);
            int shown = 0;
            for (COLORREF colour : colours) {
                shown += std::find(pixels.begin(), pixels.end(), colour) != pixels.end() ? 1 : 0;
            }
            ++samples;
            allThree += shown == 3 ? 1 : 0;
            none += shown == 0 ? 1 : 0;
        }
    }
    ReleaseRenderSurfaces(surfaces);
    DestroyWindow(host);

    EXPECT_GE(allThree * 100, 80 * samples) << allThree << " of " << samples
                                            << " samples showed all three bodies";
    EXPECT_LE(none * 100, 5 * samples) << none << " of " << samples << " samples showed no body";
    std::printf("%s: all three bodies in %d of %d samples, none in %d\n", pane.name, allThree,
                samples, none);
}

INSTANTIATE_TEST_SUITE_P(Panes, ScrPreviewPass,
                         testing::Values(PreviewPane{"windows_preview_size", 152, 112},
                                         PreviewPane{"settings_pane", 400, 300}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
