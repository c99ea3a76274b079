/*
 * Saves a frame for inspection as a binary PPM (P6) under the build's test-frames folder. The name
 * is first turned into a safe file name, and the function returns the path it wrote.
 */
#include "tests/support/frame_file.h"

#include <cctype>
#include <filesystem>
#include <fstream>

namespace testing_support {

std::string save_frame_file(const platform::Framebuffer& frame, std::string name)
{
    for (char& c : name) {
        // Each character outside letters, digits, '-', '.' and '_' becomes '_', so "menu: 640x480"
        // turns into "menu__640x480". The cast to unsigned char keeps bytes above 127 valid input
        // for isalnum.
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.' && c != '_')
            c = '_';
    }
    std::filesystem::path dir = std::filesystem::path(LUMETRA_BINARY_DIR) / "test-frames";
    std::filesystem::create_directories(dir);
    std::filesystem::path path = dir / (name + ".ppm");
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << frame.width << " " << frame.height << "\n255\n";
    // Rows are read from frame.top for height rows. Each 0x00RRGGBB pixel is written as three
    // bytes, red first, and its top byte is dropped.
    for (int y = frame.top; y < frame.top + frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            std::uint32_t p = frame.pixel(x, y);
            char rgb[3] = { static_cast<char>(p >> 16), static_cast<char>(p >> 8), static_cast<char>(p) };
            out.write(rgb, 3);
        }
    }
    return path.string();
}

}
