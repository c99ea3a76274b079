#pragma once

// The program's stored pictures, decoded from the embedded data the first
// time each is asked for and kept for the rest of the run.

#include "platform/decode.h"

#include <string_view>

namespace pictures {

const platform::Image& bitmap(std::string_view name); // .bmp and .wmf
const std::vector<platform::IconEntry>& icon(std::string_view name); // .ico
const platform::Cursor& cursor(std::string_view name); // .cur

}
