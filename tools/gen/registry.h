#pragma once

// Each generator source file registers the pictures it draws; the generator's
// main writes them all under the output folder.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace gen {

struct OutputFile {
    std::string path; // relative to the assets folder, e.g. "pattern/circle.bmp"
    std::vector<std::uint8_t> bytes;
};

using Generator = std::function<std::vector<OutputFile>()>;

std::vector<std::pair<std::string, Generator>>& registry();

struct Registrar {
    Registrar(std::string name, Generator generator) { registry().emplace_back(std::move(name), std::move(generator)); }
};

}
