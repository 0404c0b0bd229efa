// The window procedure: which messages end the program. Each case is
// delivered to WndProc as the system would deliver it.
#include "app/window_proc.h"

#include "app/frame_loop.h"
#include "app_test_window.h"

namespace {

// One message as WndProc gets it, with lParam fixed at 0; `ends` says whether the run must be over
// once the call returns.
struct ProcCase {
    const char* name;
    UINT message;
    WPARAM wParam;
    bool ends;
};

void PrintTo(const ProcCase& c, std::ostream* out) {
    *out << c.name;
}

class WindowProcTest : public AppWindowTest, public testing::WithParamInterface<ProcCase> {};

TEST_P(WindowProcTest, EndsOnlyOnEscapeDownOrDestruction) {
    const ProcCase& c = GetParam();

    // The procedure is called directly, not through a queue, so the check below sees the effect of
    // this one message alone.
    WndProc(window_, c.message, c.wParam, 0);
    ExpectRunEnded(c.ends);
}

// The cases that must not end the run each share something with escape_down: escape_up its key,
// space_down its message, and user_message_with_escape its wParam under another message. Looking
// at the message or at wParam alone would fail one.
INSTANTIATE_TEST_SUITE_P(
    Messages, WindowProcTest,
    testing::Values(ProcCase{"escape_down", WM_KEYDOWN, VK_ESCAPE, true},
                    ProcCase{"destroy", WM_DESTROY, 0, true},
                    ProcCase{"escape_up", WM_KEYUP, VK_ESCAPE, false},
                    ProcCase{"space_down", WM_KEYDOWN, VK_SPACE, false},
                    ProcCase{"letter_down", WM_KEYDOWN, 'Q', false},
                    ProcCase{"user_message_with_escape", WM_USER, VK_ESCAPE, false}),
    [](const testing::TestParamInfo<ProcCase>& info) { return std::string(info.param.name); });

}  // namespace
