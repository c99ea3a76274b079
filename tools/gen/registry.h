#pragma once

// Each generator source file registers the pictures it draws; the generator's
// main writes them all under the output folder.

#include "platform/image.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace gen {

// Opaque white and black, as the pictures draw them.
inline constexpr std::uint32_t k_white = platform::argb(255, 255, 255);
inline constexpr std::uint32_t k_black = platform::argb(0, 0, 0);

struct OutputFile {
    std::string_view path; // an embedded file's, asset::pattern_circle_bmp.path
    std::vector<std::uint8_t> bytes;
};

using Generator = std::function<std::vector<OutputFile>()>;

std::vector<std::pair<std::string, Generator>>& registry();

struct Registrar {
    Registrar(std::string name, Generator generator) { registry().emplace_back(std::move(name), std::move(generator)); }
};

}
