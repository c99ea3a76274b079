#pragma once

// The program's stored pictures, decoded from the embedded data when a screen
// that shows them is built. A bitmap lives as long as some control shows it,
// so a closed test gives its pictures back; icons and the cursor are small
// and are kept for the whole run. Pictures are named by the constants the
// build generates for the embedded files (asset::shell_banner_bmp).

#include "platform/decode.h"

#include "embedded/asset.h"

#include <memory>
#include <vector>

namespace pictures {

std::shared_ptr<const platform::Image> bitmap(asset::Name file); // .bmp and .wmf
const std::vector<platform::IconEntry>& icon(asset::Name file); // .ico
const platform::Cursor& cursor(asset::Name file); // .cur

}
