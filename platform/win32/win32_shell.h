#pragma once

#include <windows.h>

#include <string_view>

namespace platform {

// Opens a web address through the Windows shell, as the program's window
// asks it to: the "open" verb, no parameters, no working directory, shown
// normally. The result is not looked at: a refused address changes nothing.
void open_with_shell(HWND owner, std::string_view address);

}
