/* Changes the primary display's resolution the way a user's control panel
 * does, so that every top-level window hears of it (WM_DISPLAYCHANGE).
 * Usage: display_mode WIDTH HEIGHT; exits 0 once the mode is set. */
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv)
{
    if (argc != 3) {
        fputs("usage: display_mode WIDTH HEIGHT\n", stderr);
        return 2;
    }
    DEVMODEW mode;
    ZeroMemory(&mode, sizeof(mode));
    mode.dmSize = sizeof(mode);
    mode.dmPelsWidth = (DWORD)strtoul(argv[1], NULL, 10);
    mode.dmPelsHeight = (DWORD)strtoul(argv[2], NULL, 10);
    mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
    LONG result = ChangeDisplaySettingsExW(NULL, &mode, NULL, 0, NULL);
    if (result != DISP_CHANGE_SUCCESSFUL) {
        fprintf(stderr, "display_mode: the display refused %lux%lu (%ld)\n", mode.dmPelsWidth, mode.dmPelsHeight, result);
        return 1;
    }
    return 0;
}
