// Opens each dialog, as the module shows it, in the virtual display and saves a picture of
// it for the documentation: config-dialog.bmp and about-box.bmp in the current folder. The
// docs target turns them into PNG files.
#include <windows.h>

#include <cstdio>
#include <vector>

#include "dialogs/dialogs.h"
#include "flyby/state.h"
#include "tests/dialogs/dialog_driver.h"
#include "tests/fixture/fixture.h"

static const DWORD SETTLE_MS = 500;  // time for the display to show what was painted

// Copies the dialog's frame from the screen into a 24-bit bottom-up BMP file.
static bool SaveWindow(HWND window, const char* fileName)
{
    RECT frame;
    GetWindowRect(window, &frame);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, frame.left, frame.top, SRCCOPY);
    SelectObject(memory, previous);

    BITMAPINFOHEADER info = {};
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = height;  // positive: bottom-up, as BMP files store rows
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    const DWORD rowBytes = (static_cast<DWORD>(width) * 3 + 3) & ~3u;
    std::vector<BYTE> pixels(rowBytes * static_cast<DWORD>(height));
    const int rows = GetDIBits(memory, bitmap, 0, static_cast<UINT>(height), pixels.data(),
                               reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    if (rows != height)
        return false;

    BITMAPFILEHEADER file = {};
    file.bfType = 0x4D42;  // "BM"
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + static_cast<DWORD>(pixels.size());
    FILE* out = std::fopen(fileName, "wb");
    if (out == nullptr)
        return false;
    const bool written = std::fwrite(&file, sizeof file, 1, out) == 1 && std::fwrite(&info, sizeof info, 1, out) == 1 &&
                         std::fwrite(pixels.data(), pixels.size(), 1, out) == 1;
    return std::fclose(out) == 0 && written;
}

static bool Picture(INT_PTR (*open)(HWND), HWND owner, const char* caption, const char* fileName)
{
    bool saved = false;
    Driver_Run(open, owner, caption, [&](HWND dialog) {
        DWORD_PTR ignored;
        SendMessageTimeoutA(dialog, WM_NULL, 0, 0, SMTO_NORMAL, 2000, &ignored);  // the dialog is idle
        RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
        Sleep(SETTLE_MS);
        saved = SaveWindow(dialog, fileName);
        Driver_Click(dialog, IDOK);
    });
    if (!saved)
        std::fprintf(stderr, "screenshots: could not save %s\n", fileName);
    return saved;
}

int main()
{
    Fixture_Reset();  // the settings a first run shows
    HWND owner = Driver_CreateOwner(40, 40, 640, 480);
    const bool config = Picture(ConfigDialog_Open, owner, "Tailwisp Configuration", "config-dialog.bmp");
    const bool about = Picture(AboutDialog_Open, owner, "About Tailwisp...", "about-box.bmp");
    DestroyWindow(owner);
    return config && about ? 0 : 1;
}
