// The saver's settings dialog in the resources, and its controls: shared by
// the resource script and the dialog's code.
#pragma once

#define IDD_SAVER_SETTINGS 100
#define IDC_FRAME_RATE 101
#define IDC_TRAIL_LENGTH 102
#define IDC_BODY_SIZE 103
#define IDC_SHOW_FPS 104
#define IDC_DEFAULTS 105
