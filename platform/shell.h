#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

// Hands a web address to the desktop's opener (xdg-open) as one argument,
// without a shell, and does not wait for it. The result is not reported: a
// missing opener or a refused address changes nothing.
void open_web_address(std::uintptr_t parent, std::string_view operation, std::string_view url, std::string_view parameters);

}
