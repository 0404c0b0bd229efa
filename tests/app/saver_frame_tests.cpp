// The screen savers fade and copy only where their trails can still change;
// the picture must be the program's all the same. Real systems are drawn
// both ways side by side, the program's whole frames and the savers' frame
// pass, and the back buffers and the windows compared after every frame:
// under Wine on Wine's GDI, natively on our layer. The back buffers start
// from the same noise, as a new bitmap may hold anything, and now and then
// the saver's window is drawn over and its procedure told, as Windows does.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <ostream>
#include <vector>

#include "app/frame_loop.h"
#include "app/frame_rate.h"
#include "app/saver_child.h"
#include "app/view_framing.h"
#include "harness/test_surface.h"
#include "platform/win32.h"
#include "render/renderer.h"
#include "render/trail_extent.h"
#include "sim/simulation.h"

namespace {

constexpr int kPasses = 3000;
// Between two windows side by side, so that neither covers the other.
constexpr int kGap = 20;

// Whether the saver's pixel is the program's taken further towards black
// where the program's fade left it on its floor: every channel of the
// program's at most `floor`, the saver's at most the program's.
bool DarkerOnTheFloor(COLORREF program, COLORREF saver, int floor) {
    for (int shift = 0; shift < 24; shift += 8) {
        const int p = static_cast<int>((program >> shift) & 0xFF);
        const int s = static_cast<int>((saver >> shift) & 0xFF);
        if (p > floor || s > p) {
            return false;
        }
    }
    return true;
}

// Where two pictures first differ, or an empty message; pixels within
// `apart` (the saver's caption) are not compared, and where the program's
// fade leaves a floor (GDI), the saver's pixels may be darker on it, up to
// level `floor`, since the savers take it on to black.
testing::AssertionResult SamePicture(const std::vector<COLORREF>& program,
                                     const std::vector<COLORREF>& saver, int width,
                                     const PixelBox& apart = {0, 0, 0, 0}, int floor = 0) {
    for (std::size_t i = 0; i < program.size(); ++i) {
        const int x = static_cast<int>(i % width);
        const int y = static_cast<int>(i / width);
        if (x >= apart.left && x < apart.right && y >= apart.top && y < apart.bottom) {
            continue;
        }
        if (program[i] != saver[i] && !DarkerOnTheFloor(program[i], saver[i], floor)) {
            return testing::AssertionFailure()
                   << "at (" << i % width << ", " << i / width << ") the program's " << std::hex
                   << program[i] << ", the saver's " << saver[i] << std::dec;
        }
    }
    return testing::AssertionSuccess();
}

// The same noise on both back buffers: every level of every channel occurs.
void PaintNoise(HDC dc, int width, int height, unsigned seed) {
    unsigned state = seed;
    for (int y = 0; y < height; y += 4) {
        for (int x = 0; x < width; x += 4) {
            state = state * 1103515245u + 12345u;
            FillColor(dc, {x, y, x + 4, y + 4},
                      RGB((state >> 8) & 0xFF, (state >> 16) & 0xFF, (state >> 24) & 0xFF));
        }
    }
}

HWND OpenWindow(int left, int width, int height) {
    static const bool registered = [] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = nullptr;
        windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        windowClass.lpszClassName = L"q-saver-frames";
        return RegisterClassW(&windowClass) != 0;
    }();
    if (!registered) {
        return nullptr;
    }
    return CreateWindowExW(0, L"q-saver-frames", L"saver frames", WS_POPUP | WS_VISIBLE, left, 0,
                           width, height, nullptr, nullptr, nullptr, nullptr);
}

struct ComparedRun {
    int width;
    int height;
    unsigned seed;
    SaverSettings settings = {};
};

void PrintTo(const ComparedRun& c, std::ostream* out) {
    *out << c.width << "x" << c.height << " seed " << c.seed << " trail " << c.settings.trail
         << " size " << c.settings.sizePercent << (c.settings.showFps ? " fps" : "");
}

// The program's whole frame: at the default settings exactly as the program
// draws it, else in the look the settings chose.
void RenderWholeFrame(const RenderSurfaces& surfaces, const SaverSettings& settings) {
    if (settings == SaverSettings{}) {
        RenderFrame(surfaces, g_bodies,
                    ComputeViewFrame(g_bodies, surfaces.width, surfaces.height).view);
        return;
    }
    RenderFrame(
        surfaces, g_bodies,
        ComputeViewFrame(g_bodies, surfaces.width, surfaces.height, DiscScale(settings)).view,
        SaverLook(settings));
}

class SaverFrames : public testing::TestWithParam<ComparedRun> {};

TEST_P(SaverFrames, BackBufferAndWindowMatchTheProgramsFramesFrameForFrame) {
    const ComparedRun c = GetParam();
    HWND programWindow = OpenWindow(0, c.width, c.height);
    HWND saverWindow = OpenWindow(c.width + kGap, c.width, c.height);
    ASSERT_NE(programWindow, nullptr);
    ASSERT_NE(saverWindow, nullptr);
    const RenderSurfaces program = CreateRenderSurfaces(programWindow, c.width, c.height);
    const RenderSurfaces saver = CreateSaverSurfaces(saverWindow, c.width, c.height);
    PaintNoise(program.backDC, c.width, c.height, c.seed);
    PaintNoise(saver.backDC, c.width, c.height, c.seed);
    TrailExtent trails = SaverTrails(c.width, c.height, c.settings);
    // The levels the program's fade may leave for good, which the saver takes
    // on to black: none on our layer.
    const int floor = kFadeLeavesFloor ? HighestFixedLevel(FadeAlpha(c.settings)) : 0;
    std::vector<COLORREF> lastSaverBack;
    std::optional<FrameRate> frameRateHolder;
    FrameRate* frameRate = ShownFrameRate(c.settings, saver.windowDC, frameRateHolder);
    ASSERT_EQ(frameRate != nullptr, c.settings.showFps);
    int captionsSeen = 0;
    const RECT whole = {0, 0, c.width, c.height};

    g_running = true;
    g_windowOverwritten = false;
    std::srand(c.seed);
    ResetBodies();
    int drawn = 0;
    int restarts = 0;
    for (int pass = 0; pass < kPasses; ++pass) {
        if (pass % 500 == 250) {
            // Something drew over the window (another window, say), and its
            // procedure is told to paint, or that the display changed.
            FillColor(saver.windowDC, whole, RGB(90, 90, 90));
            SaverChildProc(saverWindow, pass % 1000 == 250 ? WM_PAINT : WM_DISPLAYCHANGE, 0, 0);
        }
        if (RunFramePass(saver, &trails, {}, c.settings, frameRate) == PassEnd::Restarted) {
            ++restarts;
            continue;
        }
        ++drawn;
        RenderWholeFrame(program, c.settings);
        const std::vector<COLORREF> saverBack = ReadPixelsAtOnce(saver.backDC, c.width, c.height);
        ASSERT_TRUE(SamePicture(ReadPixelsAtOnce(program.backDC, c.width, c.height), saverBack,
                                c.width, {0, 0, 0, 0}, floor))
            << "back buffers after pass " << pass;
        // Taken on to black, the faint levels go down by a few a frame at
        // most: the end of a trail does not snap. (This frame's discs, with
        // their black outlines, are drawn over whatever was there.)
        const auto& discs = trails.inked[trails.frame % (trails.history + 1)];
        for (std::size_t i = 0; i < saverBack.size() && !lastSaverBack.empty(); ++i) {
            const int x = static_cast<int>(i % c.width);
            const int y = static_cast<int>(i / c.width);
            bool drawnOn = false;
            for (const PixelBox& box : discs) {
                drawnOn =
                    drawnOn || (x >= box.left && x < box.right && y >= box.top && y < box.bottom);
            }
            for (int shift = 0; shift < 24 && !drawnOn; shift += 8) {
                const int before = static_cast<int>((lastSaverBack[i] >> shift) & 0xFF);
                const int after = static_cast<int>((saverBack[i] >> shift) & 0xFF);
                if (before <= floor && after < before) {
                    ASSERT_LE(before - after, kUnseenLevel)
                        << "at (" << i % c.width << ", " << i / c.width << ") after pass " << pass;
                }
            }
        }
        lastSaverBack = saverBack;
        // The caption is in the saver's window only, never in its trails.
        const PixelBox caption =
            frameRate != nullptr ? frameRate->Caption()->shown : PixelBox{0, 0, 0, 0};
        const std::vector<COLORREF> saverWindowPixels =
            ReadPixelsAtOnce(saver.windowDC, c.width, c.height);
        ASSERT_TRUE(SamePicture(ReadPixelsAtOnce(program.windowDC, c.width, c.height),
                                saverWindowPixels, c.width, caption, floor))
            << "windows after pass " << pass;
        if (frameRate != nullptr) {
            ASSERT_LT(caption.left, caption.right) << "no caption after pass " << pass;
            int white = 0;
            for (int y = caption.top; y < caption.bottom; ++y) {
                for (int x = caption.left; x < caption.right; ++x) {
                    white +=
                        saverWindowPixels[static_cast<std::size_t>(y) * c.width + x] == 0x00FFFFFFu
                            ? 1
                            : 0;
                }
            }
            captionsSeen += white > 20 ? 1 : 0;
        }
    }
    if (frameRate != nullptr) {
        EXPECT_EQ(captionsSeen, drawn) << "the window showed the frame rate in every frame";
    }
    // The run must have had trails that settled and systems to replace.
    EXPECT_GT(drawn, 2000);
    EXPECT_GT(restarts, 0);
    // Away from what the discs inked in the frames the saver still keeps (in
    // the tiles the fade to black follows), its picture is black, however
    // the fade rounds.
    const std::vector<COLORREF> last = ReadPixelsAtOnce(saver.backDC, c.width, c.height);
    int away = 0;
    for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) {
            bool kept = false;
            for (const auto& slot : trails.inked) {
                for (const PixelBox& box : slot) {
                    const int left = box.left / kBandTile * kBandTile;
                    const int top = box.top / kBandTile * kBandTile;
                    const int right = (box.right + kBandTile - 1) / kBandTile * kBandTile;
                    const int bottom = (box.bottom + kBandTile - 1) / kBandTile * kBandTile;
                    kept = kept || (box.right > box.left && x >= left && x < right && y >= top &&
                                    y < bottom);
                }
            }
            if (!kept) {
                ++away;
                ASSERT_EQ(last[static_cast<std::size_t>(y) * c.width + x], 0u)
                    << "not black at (" << x << ", " << y << ")";
            }
        }
    }
    EXPECT_GT(away, c.width * c.height / 10);
    ReleaseRenderSurfaces(program);
    ReleaseRenderSurfaces(saver);
    DestroyWindow(programWindow);
    DestroyWindow(saverWindow);
}

// Sizes that are no multiple of anything, and seeds whose systems fly apart
// within the run; the program's look, and each of the savers' longer trails,
// whose fade lasts longer, some with larger discs.
INSTANTIATE_TEST_SUITE_P(
    SeededRuns, SaverFrames,
    testing::Values(ComparedRun{333, 211, 3}, ComparedRun{160, 120, 9},
                    ComparedRun{160, 120, 9, SaverSettings{10000, 8, 100, false}},
                    ComparedRun{160, 120, 9, SaverSettings{10000, 2, 100, false}},
                    ComparedRun{160, 120, 3, SaverSettings{10000, 3, 100, false}},
                    ComparedRun{160, 120, 9, SaverSettings{10000, 4, 100, false}},
                    ComparedRun{160, 120, 9, SaverSettings{10000, 6, 100, false}},
                    ComparedRun{160, 120, 9, SaverSettings{10000, 7, 100, false}},
                    ComparedRun{333, 211, 3, SaverSettings{10000, 5, 300, false}},
                    ComparedRun{333, 211, 3, SaverSettings{10000, 1, 100, true}},
                    ComparedRun{160, 120, 9, SaverSettings{10000, 8, 200, true}}));

}  // namespace
