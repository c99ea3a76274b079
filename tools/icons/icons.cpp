// Writes the program icon's images as PNG files in the size folders of a
// freedesktop icon theme, for desktop menus, which do not read Windows icon
// files. Each size takes the icon's own image of that size, not a scaled one.
//
// Usage: lumetra-icons input.ico output-folder icon-name
// writes output-folder/16x16/apps/icon-name.png, and 32x32 and 48x48 alike.

#include "platform/decode.h"
#include "tools/png/png_file.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fputs("usage: lumetra-icons input.ico output-folder icon-name\n", stderr);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::vector<std::uint8_t> const bytes { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    if (!in && !in.eof()) {
        std::fprintf(stderr, "lumetra-icons: cannot read %s\n", argv[1]);
        return 1;
    }
    auto icons = platform::decode_ico(bytes);
    if (!icons) {
        std::fprintf(stderr, "lumetra-icons: %s: %s at byte %zu\n", argv[1], icons.error().message.c_str(), icons.error().offset);
        return 1;
    }
    for (int size : { 16, 32, 48 }) {
        // The deepest image of the size: its alpha channel gives soft edges on any background.
        const platform::IconEntry* best = nullptr;
        for (const auto& entry : *icons) {
            if (entry.image.width == size && entry.image.height == size && (!best || entry.bits_per_pixel > best->bits_per_pixel))
                best = &entry;
        }
        if (!best) {
            std::fprintf(stderr, "lumetra-icons: %s holds no %d x %d image\n", argv[1], size, size);
            return 1;
        }
        std::string const folder = std::to_string(size) + "x" + std::to_string(size);
        std::filesystem::path const out = std::filesystem::path(argv[2]) / folder / "apps" / (std::string(argv[3]) + ".png");
        std::error_code ignored;
        std::filesystem::create_directories(out.parent_path(), ignored);
        if (auto error = png_file::write(out, best->image)) {
            std::fprintf(stderr, "lumetra-icons: %s\n", error->c_str());
            return 1;
        }
    }
    return 0;
}
