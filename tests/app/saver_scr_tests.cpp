// quorandel.scr in the forms the Windows settings start it in, from a host
// window of this test's own, as the settings dialog is: /p inside a window
// (its child at the client size, untouched by input, gone with its parent)
// and /c, no argument or anything else (the settings dialog, which Enter
// ends, and whose values the registry keeps).
// Under Wine a child made by another process shows none of its pixels: the
// window tree and the lifetimes are what is tested here.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/frame_loop.h"
#include "app/saver_registry.h"
#include "app/settings_dialog_ids.h"
#include "platform/win32.h"

#include <commctrl.h>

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
    HWND host = CreateWindowExW(0, L"saver-host", L"host", WS_POPUP | WS_VISIBLE, 40, 30, width,
                                height, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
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

// The saver's settings dialog (a dialog titled Quorandel of its process),
// once it is shown within 30 s, or nullptr.
HWND WaitForSettings(const Saver& saver) {
    const DWORD start = GetTickCount();
    while (saver.Running() && GetTickCount() - start < 30000) {
        for (HWND w = FindWindowW(L"#32770", L"Quorandel"); w != nullptr;
             w = FindWindowExW(nullptr, w, L"#32770", L"Quorandel")) {
            DWORD owner = 0;
            GetWindowThreadProcessId(w, &owner);
            if (owner == saver.Id() && IsWindowVisible(w)) {
                return w;
            }
        }
        PumpFor(50);
    }
    return nullptr;
}

// The kept settings gone, as for a user who never set them.
void ForgetKeptSettings() {
    RegDeleteKeyW(HKEY_CURRENT_USER, kSettingsKey);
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

// The forms that show the settings: the dialog titled Quorandel, owned by
// the window given, that Enter ends with 0 (as OK).
struct SettingsCase {
    const char* name;
    const wchar_t* arguments;
    bool ownerGiven;  // the host's number follows the arguments
};

void PrintTo(const SettingsCase& c, std::ostream* out) {
    *out << c.name;
}

class ScrSettings : public testing::TestWithParam<SettingsCase> {};

TEST_P(ScrSettings, ShowsTheSettingsDialogWhichEnterEndsWithZero) {
    const SettingsCase& c = GetParam();
    HWND host = c.ownerGiven ? CreateHost() : nullptr;
    std::wstring arguments = c.arguments;
    if (c.ownerGiven) {
        ASSERT_NE(host, nullptr);
        arguments += HandleNumber(host);
    }
    Saver saver(arguments);
    ASSERT_TRUE(saver.Started());

    HWND box = WaitForSettings(saver);
    ASSERT_NE(box, nullptr) << "no dialog titled Quorandel appeared";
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
    ForgetKeptSettings();
}

INSTANTIATE_TEST_SUITE_P(Forms, ScrSettings,
                         testing::Values(SettingsCase{"no_argument", L"", false},
                                         SettingsCase{"c", L"/c", false},
                                         SettingsCase{"c_with_owner", L"/c:", true},
                                         SettingsCase{"unknown", L"/x", false},
                                         SettingsCase{"preview_without_window", L"/p", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The settings dialog as a user meets it: three sliders and a check box,
// showing what the registry keeps; OK keeps what they were moved to, Cancel
// nothing, Defaults puts the program's values back. The sliders are moved and
// the buttons pressed by their control ids, as from the keyboard.
class ScrSettingsDialog : public testing::Test {
protected:
    void SetUp() override { ForgetKeptSettings(); }
    void TearDown() override { ForgetKeptSettings(); }

    // Opens /c and waits for its dialog.
    HWND Open() {
        saver_.emplace(L"/c");
        if (!saver_->Started()) {
            return nullptr;
        }
        return WaitForSettings(*saver_);
    }

    // What the dialog shows: the frame rate's slider (against the pause in
    // milliseconds, 0 to 100), the trail's and the size's, and the box.
    struct Shown {
        LRESULT frameRate;
        LRESULT trail;
        LRESULT size;
        bool fps;
    };
    static Shown ShownIn(HWND dialog) {
        return {SendDlgItemMessageW(dialog, IDC_FRAME_RATE, TBM_GETPOS, 0, 0),
                SendDlgItemMessageW(dialog, IDC_TRAIL_LENGTH, TBM_GETPOS, 0, 0),
                SendDlgItemMessageW(dialog, IDC_BODY_SIZE, TBM_GETPOS, 0, 0),
                SendDlgItemMessageW(dialog, IDC_SHOW_FPS, BM_GETCHECK, 0, 0) == BST_CHECKED};
    }

    static void Move(HWND dialog, int frameRate, int trail, int size, bool fps) {
        SendDlgItemMessageW(dialog, IDC_FRAME_RATE, TBM_SETPOS, TRUE, frameRate);
        SendDlgItemMessageW(dialog, IDC_TRAIL_LENGTH, TBM_SETPOS, TRUE, trail);
        SendDlgItemMessageW(dialog, IDC_BODY_SIZE, TBM_SETPOS, TRUE, size);
        SendDlgItemMessageW(dialog, IDC_SHOW_FPS, BM_SETCHECK, fps ? BST_CHECKED : BST_UNCHECKED,
                            0);
    }

    // Presses a button of the dialog; for OK and Cancel, the saver then ends
    // with 0.
    void Press(HWND dialog, int id) { PostMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }
    long EndWithin(DWORD milliseconds) { return saver_->EndWithin(milliseconds); }

    std::optional<Saver> saver_;
};

TEST_F(ScrSettingsDialog, HasItsSlidersAndBoxAndKeepsWhatOkIsPressedOn) {
    HWND dialog = Open();
    ASSERT_NE(dialog, nullptr) << "no settings dialog appeared";
    for (int id : {IDC_FRAME_RATE, IDC_TRAIL_LENGTH, IDC_BODY_SIZE}) {
        wchar_t name[64] = {};
        GetClassNameW(GetDlgItem(dialog, id), name, 64);
        EXPECT_STREQ(name, L"msctls_trackbar32") << "control " << id;
    }
    for (int id : {IDC_SHOW_FPS, IDOK, IDCANCEL, IDC_DEFAULTS}) {
        wchar_t name[64] = {};
        GetClassNameW(GetDlgItem(dialog, id), name, 64);
        EXPECT_STREQ(name, L"Button") << "control " << id;
    }
    // Nothing kept yet: the program's values.
    const Shown first = ShownIn(dialog);
    EXPECT_EQ(first.frameRate, 90);
    EXPECT_EQ(first.trail, 1);
    EXPECT_EQ(first.size, 100);
    EXPECT_FALSE(first.fps);

    Move(dialog, 70, 6, 250, true);
    Press(dialog, IDOK);
    ASSERT_EQ(EndWithin(5000), 0);

    // Kept as DWORDs, and read back as the full-screen saver and the preview
    // read them: the pause they sleep and the fade their trails take.
    for (const wchar_t* name : {L"Delay", L"Trail", L"Size", L"ShowFps"}) {
        DWORD type = 0;
        DWORD size = 0;
        EXPECT_EQ(
            RegGetValueW(HKEY_CURRENT_USER, kSettingsKey, name, RRF_RT_ANY, &type, nullptr, &size),
            ERROR_SUCCESS);
        EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
    }
    const SaverSettings kept = ReadSaverSettings();
    EXPECT_EQ(kept, (SaverSettings{30000, 6, 250, true}));
    EXPECT_EQ(PauseMilliseconds(kept), 30u);
    EXPECT_EQ(SaverLook(kept).fadeAlpha, FadeAlpha(SaverSettings{10000, 6, 100, false}));
    EXPECT_EQ(SaverLook(kept).discScale, 2.5);

    // Opened again, it shows what was kept.
    dialog = Open();
    ASSERT_NE(dialog, nullptr);
    const Shown again = ShownIn(dialog);
    EXPECT_EQ(again.frameRate, 70);
    EXPECT_EQ(again.trail, 6);
    EXPECT_EQ(again.size, 250);
    EXPECT_TRUE(again.fps);
    Press(dialog, IDCANCEL);
    ASSERT_EQ(EndWithin(5000), 0);
}

TEST_F(ScrSettingsDialog, CancelKeepsNothingAndDefaultsPutsTheProgramsValuesBack) {
    ASSERT_TRUE(WriteSaverSettings(SaverSettings{50000, 3, 150, true}));
    HWND dialog = Open();
    ASSERT_NE(dialog, nullptr);
    Move(dialog, 0, 8, 400, false);
    Press(dialog, IDCANCEL);
    ASSERT_EQ(EndWithin(5000), 0);
    EXPECT_EQ(ReadSaverSettings(), (SaverSettings{50000, 3, 150, true}));

    dialog = Open();
    ASSERT_NE(dialog, nullptr);
    Press(dialog, IDC_DEFAULTS);
    const DWORD start = GetTickCount();
    while (ShownIn(dialog).trail != 1 && GetTickCount() - start < 5000) {
        PumpFor(20);
    }
    const Shown defaults = ShownIn(dialog);
    EXPECT_EQ(defaults.frameRate, 90);
    EXPECT_EQ(defaults.trail, 1);
    EXPECT_EQ(defaults.size, 100);
    EXPECT_FALSE(defaults.fps);
    EXPECT_TRUE(saver_->Running()) << "Defaults ends nothing";
    Press(dialog, IDOK);
    ASSERT_EQ(EndWithin(5000), 0);
    EXPECT_EQ(ReadSaverSettings(), SaverSettings{});
}

// Values a user or another program left in the key: of another type, or out
// of range, each gives its default; the others are kept; the dialog shows as
// much, and nothing crashes.
TEST_F(ScrSettingsDialog, ValuesOfAnotherTypeOrOutOfRangeGiveTheDefaults) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, 0, KEY_SET_VALUE,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const wchar_t text[] = L"20000";
    RegSetValueExW(key, L"Delay", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof text);
    const DWORD trail = 42;
    RegSetValueExW(key, L"Trail", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&trail),
                   sizeof trail);
    // Four bytes that would read as a size in range, were the type not looked at.
    const DWORD size = 200;
    RegSetValueExW(key, L"Size", 0, REG_BINARY, reinterpret_cast<const BYTE*>(&size), sizeof size);
    const DWORD fps = 1;
    RegSetValueExW(key, L"ShowFps", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&fps), sizeof fps);
    RegCloseKey(key);

    EXPECT_EQ(ReadSaverSettings(), (SaverSettings{10000, 1, 100, true}));
    HWND dialog = Open();
    ASSERT_NE(dialog, nullptr);
    const Shown shown = ShownIn(dialog);
    EXPECT_EQ(shown.frameRate, 90);
    EXPECT_EQ(shown.trail, 1);
    EXPECT_EQ(shown.size, 100);
    EXPECT_TRUE(shown.fps);
    Press(dialog, IDCANCEL);
    ASSERT_EQ(EndWithin(5000), 0);
}

}  // namespace
