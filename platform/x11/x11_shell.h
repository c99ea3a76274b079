#pragma once

#include <string_view>

namespace platform {

// Hands a web address to the desktop's opener (xdg-open) as one argument,
// without a shell, and does not wait for it. The result is not reported: a
// missing opener or a refused address changes nothing.
void open_with_xdg_open(std::string_view address);

}
