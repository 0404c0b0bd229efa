// quorandel.scr in the forms the Windows settings start it in, from a host
// window of this test's own, as the settings dialog is: /p inside a window
// (its child at the client size, untouched by input, gone with its parent)
// and /c, no argument or anything else (the message box, which Enter ends).
// Under Wine a child made by another process shows none of its pixels: the
// window tree and the lifetimes are what is tested here.
#include <gtest/gtest.h>

#include <string>

#include "platform/win32.h"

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

// A visible window with a client area of kHostWidth x kHostHeight.
HWND CreateHost() {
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
                                kHostWidth, kHostHeight, nullptr, nullptr,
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

}  // namespace
