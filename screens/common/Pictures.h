#pragma once

// The program's stored pictures, decoded from the embedded data when a screen
// that shows them is built. A bitmap lives as long as some control shows it,
// so a closed test gives its pictures back; icons and the cursor are small
// and are kept for the whole run.

#include "platform/decode.h"

#include <memory>
#include <string_view>

namespace pictures {

std::shared_ptr<const platform::Image> bitmap(std::string_view name); // .bmp and .wmf
const std::vector<platform::IconEntry>& icon(std::string_view name); // .ico
const platform::Cursor& cursor(std::string_view name); // .cur

}
