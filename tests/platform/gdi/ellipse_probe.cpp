// Draws each case of the probe's table with Ellipse on a memory surface and
// writes down what came out, so that Wine's GDI and our layer can be
// compared case by case. The same source builds for Windows and against our
// layer.
//
//   ellipse_probe FILE      one line per case, with a hash of its surface
//   ellipse_probe FILE N    case N alone, its surface one character a pixel
//
// FILE (a name without spaces) is written in binary, so that both builds
// write the same bytes for the same pixels.
#include <cstdint>
#include <cstdio>

#include "ellipse_probe_cases.h"
#include "platform/win32.h"

namespace {

// The surface's colour before the disc: neither the pen's black nor the brush.
const COLORREF kBackground = RGB(40, 90, 160);
const COLORREF kBrush = RGB(230, 180, 30);

// FNV-1a over the bytes of the colours, 64 bits.
void HashColor(std::uint64_t& hash, COLORREF color) {
    for (int shift = 0; shift < 32; shift += 8) {
        hash ^= (color >> shift) & 0xFFu;
        hash *= 1099511628211ull;
    }
}

std::uint64_t HashSurface(HDC dc, int width, int height) {
    std::uint64_t hash = 14695981039346656037ull;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            HashColor(hash, GetPixel(dc, x, y));
        }
    }
    return hash;
}

void WriteHash(FILE* out, std::uint64_t hash) {
    std::fprintf(out, "%08x%08x", static_cast<unsigned>(hash >> 32),
                 static_cast<unsigned>(hash & 0xFFFFFFFFu));
}

char PixelClass(COLORREF color) {
    if (color == kBackground) {
        return '.';
    }
    if (color == RGB(0, 0, 0)) {
        return '#';  // the pen
    }
    return color == kBrush ? 'o' : '?';
}

void WriteRows(FILE* out, HDC dc, int width, int height) {
    for (int y = 0; y < height; ++y) {
        std::fprintf(out, "row %d ", y);
        for (int x = 0; x < width; ++x) {
            std::fputc(PixelClass(GetPixel(dc, x, y)), out);
        }
        std::fputc('\n', out);
    }
}

// What a surface holds before anything is drawn on it, and what GetPixel
// answers just outside it.
bool WriteFreshSurface(FILE* out, HDC screen, HDC dc) {
    const int size = 8;
    HBITMAP bitmap = CreateCompatibleBitmap(screen, size, size);
    if (bitmap == nullptr) {
        return false;
    }
    HGDIOBJ previous = SelectObject(dc, bitmap);
    std::fprintf(out, "fresh %dx%d hash ", size, size);
    WriteHash(out, HashSurface(dc, size, size));
    std::fprintf(out, " outside %08x %08x %08x %08x\n", static_cast<unsigned>(GetPixel(dc, -1, 0)),
                 static_cast<unsigned>(GetPixel(dc, 0, -1)),
                 static_cast<unsigned>(GetPixel(dc, size, 0)),
                 static_cast<unsigned>(GetPixel(dc, 0, size)));
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    return true;
}

// Draws case `number` and writes its line, and its rows when asked.
bool WriteCase(FILE* out, HDC screen, HDC dc, HBRUSH background, int number, const ProbeCase& probe,
               bool rows) {
    HBITMAP bitmap = CreateCompatibleBitmap(screen, probe.width, probe.height);
    if (bitmap == nullptr) {
        return false;
    }
    HGDIOBJ previous = SelectObject(dc, bitmap);
    const RECT whole = {0, 0, probe.width, probe.height};
    FillRect(dc, &whole, background);
    const BOOL drawn = Ellipse(dc, probe.left, probe.top, probe.right, probe.bottom);

    std::fprintf(out, "case %d surface %dx%d box %d %d %d %d drawn %d", number, probe.width,
                 probe.height, probe.left, probe.top, probe.right, probe.bottom, drawn ? 1 : 0);
    if (rows) {
        std::fputc('\n', out);
        WriteRows(out, dc, probe.width, probe.height);
    } else {
        std::fputs(" hash ", out);
        WriteHash(out, HashSurface(dc, probe.width, probe.height));
        std::fputc('\n', out);
    }
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    return true;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
    char path[1024];
    int only = -1;
    if (std::sscanf(commandLine, "%1023s %d", path, &only) < 1) {
        std::fprintf(stderr, "usage: ellipse_probe FILE [CASE]\n");
        return 2;
    }
    FILE* out = std::fopen(path, "wb");
    if (out == nullptr) {
        std::fprintf(stderr, "ellipse_probe: cannot write %s\n", path);
        return 1;
    }

    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBRUSH background = CreateSolidBrush(kBackground);
    HBRUSH brush = CreateSolidBrush(kBrush);
    bool ok = screen != nullptr && dc != nullptr && background != nullptr && brush != nullptr;
    if (ok && only < 0) {
        ok = WriteFreshSurface(out, screen, dc);
    }
    if (ok) {
        HGDIOBJ previousBrush = SelectObject(dc, brush);
        const std::vector<ProbeCase> cases = ProbeCases();
        for (int number = 0; ok && number < static_cast<int>(cases.size()); ++number) {
            if (only < 0 || number == only) {
                ok = WriteCase(out, screen, dc, background, number, cases[number], only >= 0);
            }
        }
        SelectObject(dc, previousBrush);
    }
    DeleteObject(brush);
    DeleteObject(background);
    if (!ok) {
        std::fprintf(stderr, "ellipse_probe: a call to make a context, brush or bitmap failed\n");
    }
    if (std::fclose(out) != 0) {
        std::fprintf(stderr, "ellipse_probe: cannot finish writing %s\n", path);
        ok = false;
    }
    return ok ? 0 : 1;
}
