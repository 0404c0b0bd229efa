/*
 * Runs the saver's settings as a modal dialog. Opening it reads the stored settings into the
 * controls, which then hold the only working copy; OK reads them back and writes them before
 * closing. Cancel closes without writing, and the defaults button only moves the controls, so its
 * values are kept only if OK follows.
 */
#include "app/settings_dialog.h"

#include <commctrl.h>

#include "app/saver_registry.h"
#include "app/saver_settings.h"
#include "app/settings_dialog_ids.h"

namespace {

// The frame rate's slider runs against the pause, in whole milliseconds: at
// its left the longest pause, at its right none.
constexpr int kMaxPauseMilliseconds = kMaxDelay / 1000;

LRESULT SliderPosition(HWND dialog, int id) {
    return SendDlgItemMessageW(dialog, id, TBM_GETPOS, 0, 0);
}

// The range goes in before the position, because a trackbar clamps a position to the range it has
// at that moment. Only the last message asks for a redraw.
void SetSlider(HWND dialog, int id, int low, int high, int page, int position) {
    SendDlgItemMessageW(dialog, id, TBM_SETRANGEMIN, FALSE, low);
    SendDlgItemMessageW(dialog, id, TBM_SETRANGEMAX, FALSE, high);
    SendDlgItemMessageW(dialog, id, TBM_SETPAGESIZE, 0, page);
    SendDlgItemMessageW(dialog, id, TBM_SETTICFREQ, page, 0);
    SendDlgItemMessageW(dialog, id, TBM_SETPOS, TRUE, position);
}

void ShowSettings(HWND dialog, const SaverSettings& settings) {
    SetSlider(dialog, IDC_FRAME_RATE, 0, kMaxPauseMilliseconds, 10,
              kMaxPauseMilliseconds - static_cast<int>(PauseMilliseconds(settings)));
    SetSlider(dialog, IDC_TRAIL_LENGTH, kMinTrail, kMaxTrail, 1, settings.trail);
    SetSlider(dialog, IDC_BODY_SIZE, kMinSize, kMaxSize, 50, settings.sizePercent);
    CheckDlgButton(dialog, IDC_SHOW_FPS, settings.showFps ? BST_CHECKED : BST_UNCHECKED);
}

SaverSettings ChosenSettings(HWND dialog) {
    SaverSettings chosen;
    // Undoes the reversal in ShowSettings: a slider 10 short of its right end means a pause of 10
    // ms, kept as 10000 microseconds.
    chosen.delayMicroseconds =
        (kMaxPauseMilliseconds - static_cast<int>(SliderPosition(dialog, IDC_FRAME_RATE))) * 1000;
    chosen.trail = static_cast<int>(SliderPosition(dialog, IDC_TRAIL_LENGTH));
    chosen.sizePercent = static_cast<int>(SliderPosition(dialog, IDC_BODY_SIZE));
    chosen.showFps = IsDlgButtonChecked(dialog, IDC_SHOW_FPS) == BST_CHECKED;
    return chosen;
}

INT_PTR CALLBACK SettingsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM /*lParam*/) {
    switch (message) {
        case WM_INITDIALOG:
            ShowSettings(dialog, ReadSaverSettings());
            return TRUE;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDOK:
                    WriteSaverSettings(ChosenSettings(dialog));
                    EndDialog(dialog, IDOK);
                    return TRUE;
                case IDCANCEL:
                    EndDialog(dialog, IDCANCEL);
                    return TRUE;
                case IDC_DEFAULTS:
                    ShowSettings(dialog, SaverSettings{});
                    return TRUE;
            }
            break;
    }
    return FALSE;
}

}  // namespace

int ShowSettingsDialog(HINSTANCE instance, HWND owner) {
    // Registers the trackbar class, which must exist before the dialog creates its sliders.
    const INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    // A stale or made-up owner handle would make the dialog fail to open, so it is replaced by
    // none.
    DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_SAVER_SETTINGS),
                    IsWindow(owner) ? owner : nullptr, SettingsProc, 0);
    return 0;
}
