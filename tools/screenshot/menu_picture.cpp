// Draws the program's menu through the headless back end, as the program
// draws it on a display of 800 x 600, and writes it as the README's picture;
// with --check it compares the stored picture with a fresh drawing instead
// and fails on the first pixel that differs.
//
// Usage: lumetra-menu-picture [--check] picture.png

#include "app/Program.h"
#include "platform/headless/headless_driver.h"
#include "tools/png/png_file.h"

#include <cstdio>
#include <filesystem>
#include <string_view>

namespace {

constexpr platform::Size k_display { 800, 600 };

platform::Image draw_menu()
{
    platform::HeadlessDriver driver(k_display);
    start_program(driver.desktop());
    driver.desktop().render_if_needed();
    platform::Framebuffer const frame = driver.backend().frame();
    platform::Image picture = platform::Image::filled(frame.width, frame.height, 0);
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x)
            picture.at(x, y) = frame.pixel(x, y) | 0xFF000000u;
    }
    return picture;
}

int check(const std::filesystem::path& path, const platform::Image& drawn)
{
    png_file::Read const stored = png_file::read(path);
    if (!stored.image) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), stored.error.c_str());
        return 1;
    }
    if (stored.image->width != drawn.width || stored.image->height != drawn.height) {
        std::fprintf(stderr, "%s: %d x %d, the menu is drawn at %d x %d\n", path.c_str(), stored.image->width, stored.image->height, drawn.width, drawn.height);
        return 1;
    }
    for (int y = 0; y < drawn.height; ++y) {
        for (int x = 0; x < drawn.width; ++x) {
            if (stored.image->at(x, y) != drawn.at(x, y)) {
                std::fprintf(stderr, "%s: pixel (%d, %d) is %08X, the menu draws %08X; run lumetra-menu-picture %s to draw it again\n",
                    path.c_str(), x, y, stored.image->at(x, y), drawn.at(x, y), path.c_str());
                return 1;
            }
        }
    }
    return 0;
}

}

int main(int argc, char** argv)
{
    bool const checking = argc == 3 && std::string_view(argv[1]) == "--check";
    if (argc != 2 && !checking) {
        std::fputs("usage: lumetra-menu-picture [--check] picture.png\n", stderr);
        return 2;
    }
    std::filesystem::path const path = argv[argc - 1];
    platform::Image const drawn = draw_menu();
    if (checking)
        return check(path, drawn);
    if (auto error = png_file::write(path, drawn)) {
        std::fprintf(stderr, "lumetra-menu-picture: %s\n", error->c_str());
        return 1;
    }
    return 0;
}
