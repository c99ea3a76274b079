// Lumetra: checks a monitor's picture by eye. It takes no command line and
// reads nothing; it starts on the full-screen menu.

#include "app/Program.h"
#include "platform/sdl/sdl_backend.h"
#include "screens/common/TestScreen.h"

int main()
{
    auto backend = platform::SdlBackend::open(TestScreen::k_caption.data());
    if (!backend)
        return 1;
    platform::Desktop desktop(*backend);
    start_program(desktop);
    return desktop.run();
}
