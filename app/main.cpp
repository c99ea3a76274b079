// Lumetra: checks a monitor's picture by eye. It takes no command line and
// reads nothing; it starts on the full-screen menu.

#include "app/Program.h"
#include "screens/common/TestScreen.h"

#if defined(_WIN32)
#include "platform/win32/win32_backend.h"
using WindowBackend = platform::Win32Backend;
#else
#include "platform/x11/x11_backend.h"
using WindowBackend = platform::X11Backend;
#endif

#if defined(__GLIBC__)
#include <malloc.h>
#endif

int main()
{
#if defined(__GLIBC__)
    // Pictures are allocated whole and freed when their test closes; with a
    // fixed threshold they always come from their own mappings and go back
    // to the system at once, instead of lingering in the heap after the test.
    mallopt(M_MMAP_THRESHOLD, 64 * 1024);
#endif
    auto backend = WindowBackend::open(TestScreen::k_caption.data());
    if (!backend)
        return 1;
    platform::Desktop desktop(*backend);
    start_program(desktop);
    return desktop.run();
}
