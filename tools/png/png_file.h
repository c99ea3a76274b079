#pragma once

// PNG files through Debian's libpng, for the pictures the build makes for
// desktops and for the README. The program itself reads no PNG.

#include "platform/image.h"

#include <filesystem>
#include <optional>
#include <string>

namespace png_file {

// Writes 8-bit RGBA, or RGB when every pixel is opaque. Returns an error
// message, or nothing on success.
std::optional<std::string> write(const std::filesystem::path& path, const platform::Image& image);

// Reads any PNG as straight 0xAARRGGBB pixels; an error message when it cannot.
struct Read {
    std::optional<platform::Image> image;
    std::string error;
};
Read read(const std::filesystem::path& path);

}
