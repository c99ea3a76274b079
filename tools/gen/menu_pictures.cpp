// The pictures of the main menu: the eight word pictures of the entries and
// the quit picture, the product's title, the maker's logo and the photograph
// of a flat-panel monitor.

#include "embedded/asset.h"
#include "tools/gen/menu_photo.h"
#include "tools/gen/menu_text.h"
#include "tools/gen/registry.h"
#include "tools/imgwrite/imgwrite.h"

#include <cstdio>
#include <cstdlib>

namespace gen::menu {

namespace {

constexpr std::uint32_t k_entry_orange = platform::argb(255, 101, 0);
constexpr std::uint32_t k_title_blue = platform::argb(0, 0, 132);
constexpr std::uint32_t k_title_red = platform::argb(255, 0, 0);
constexpr std::uint32_t k_logo_orange = platform::argb(255, 154, 0);

// A bold face whose capitals all stand on the baseline (its "J" too),
// narrowed per picture so that the words fill the picture's width.
constexpr const char* k_entry_font = "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf";
// A broad, geometric bold face for the title and the maker's name.
constexpr const char* k_heavy_font = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

struct WordPicture {
    asset::Name file;
    int width;
    int height;
    int cap_top; // first row of the capitals
    std::vector<TextRun> runs;
};

// The capitals are 20 pixels high in every entry; what differs is the
// picture's size and where the capitals stand in it.
const std::vector<WordPicture>& word_pictures()
{
    static const std::vector<WordPicture> pictures = {
        { asset::shell_menu_barvy_bmp, 95, 23, 2, { { U"TEST ", k_entry_orange }, { U"BAREV", k_black } } },
        { asset::shell_menu_geometrie_bmp, 172, 27, 6, { { U"GEOMETRICKÉ ", k_black }, { U"CHYBY", k_entry_orange } } },
        { asset::shell_menu_zdroj_bmp, 105, 22, 1, { { U"TEST ", k_entry_orange }, { U"ZDROJE", k_black } } },
        { asset::shell_menu_zkresleni_bmp, 180, 28, 6, { { U"KONTROLA ", k_black }, { U"ZKRESLENÍ", k_entry_orange } } },
        { asset::shell_menu_pixely_bmp, 149, 27, 7, { { U"KONTROLA ", k_entry_orange }, { U"PIXELŮ", k_black } } },
        { asset::shell_menu_ostrost_bmp, 143, 24, 2, { { U"OSTROST ", k_black }, { U"OBRAZU", k_entry_orange } } },
        { asset::shell_menu_konvergence_bmp, 179, 26, 3, { { U"CHYBA ", k_entry_orange }, { U"KONVERGENCE", k_black } } },
        { asset::shell_menu_konec_bmp, 57, 23, 2, { { U"K", k_entry_orange }, { U"ONEC", k_black } } },
    };
    return pictures;
}

platform::Image painted(platform::Image picture, const TextSetting& setting)
{
    auto painted = paint_text(picture, setting);
    if (!painted) {
        // The generator is a build tool; a missing font stops it with a reason.
        std::fprintf(stderr, "lumetra-gen: menu pictures: %s\n", painted.error().message.c_str());
        std::exit(1);
    }
    return picture;
}

platform::Image draw_word_picture(const WordPicture& entry)
{
    // Two clear pixels at each side, the rest of the width is the words'.
    return painted(platform::Image::filled(entry.width, entry.height, k_white), {
        .font_path = k_entry_font, .runs = entry.runs,
        .top_edge = entry.cap_top, .height = 20, .stem = 2.0,
        .left_edge = 2.0, .right_edge = entry.width - 2.0, .fit = Fit::Stretch,
        .first_row = entry.cap_top, .last_row = entry.cap_top + 19, .accent_row = 0, .levels = 15 });
}

platform::Image draw_title()
{
    // Twelve steps per ink: with the two inks and the ground, 25 colours.
    return painted(platform::Image::filled(234, 28, k_white), {
        .font_path = k_heavy_font, .runs = { { U"LUM", k_title_blue }, { U"ETRA", k_title_red } },
        .top_edge = 4, .height = 19, .stem = 5.5,
        .left_edge = 4.0, .right_edge = 227.0, .fit = Fit::Stretch, .tracking = -1.0,
        .first_row = 4, .last_row = 22, .accent_row = 4, .levels = 12 });
}

platform::Image draw_logo()
{
    platform::Image logo = platform::Image::filled(206, 60, k_white);
    fill_pixels(logo, 6, 6, 17, 38, k_logo_orange);
    fill_pixels(logo, 6, 43, 17, 54, k_black);
    fill_pixels(logo, 27, 40, 199, 42, k_black);

    logo = painted(std::move(logo), {
        .font_path = k_heavy_font, .runs = { { U"KESTROVA", k_black } },
        .top_edge = 13, .height = 19, .stem = 3.0,
        .left_edge = 31.0, .right_edge = 194.0, .fit = Fit::Stretch, .tracking = 1.0,
        .first_row = 13, .last_row = 31, .accent_row = 13, .levels = 15 });

    // The address: ascenders from row 45, the baseline under row 51 and the
    // descender of the "p" down to row 53.
    return painted(std::move(logo), {
        .font_path = k_heavy_font, .runs = { { U"www.kestrova.example", k_black } },
        .reference = U'l', .top_edge = 45, .height = 7, .stem_reference = U'l', .stem = 1.4,
        .left_edge = 34.0, .right_edge = 190.0, .fit = Fit::Tracking, .stretch = 1.0,
        .first_row = 45, .last_row = 53, .accent_row = 45, .levels = 15 });
}

gen::Registrar k_menu_pictures("menu pictures", [] {
    std::vector<gen::OutputFile> files;
    for (const WordPicture& entry : word_pictures())
        files.push_back({ entry.file.path, imgwrite::encode_bmp24(draw_word_picture(entry)) });
    files.push_back({ asset::shell_title_bmp.path, imgwrite::encode_bmp24(draw_title()) });
    files.push_back({ asset::shell_logo_bmp.path, imgwrite::encode_bmp24(draw_logo()) });
    files.push_back({ asset::shell_monitor_bmp.path, imgwrite::encode_bmp24(draw_monitor_photo()) });
    return files;
});

}

}
