// The computer icon that the sharpness test shows in the corners and the
// centre of the screen: a desktop computer with monitor, case and keyboard in
// the flat, bevelled manner of small system icons. It is drawn as pixel art,
// one character per pixel, because every pixel of it is meant to be seen.

#include "embedded/asset.h"
#include "tools/gen/registry.h"
#include "tools/gen/vga_palette.h"
#include "tools/imgwrite/imgwrite.h"

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

namespace {

using gen::Vga;

// '.' is transparent; every other character names a palette colour.
constexpr Vga colour_of(char c)
{
    switch (c) {
    case 'k': return Vga::black;
    case 'd': return Vga::dark_green;
    case 'n': return Vga::navy;
    case 't': return Vga::teal;
    case 'g': return Vga::grey;
    case 's': return Vga::silver;
    case 'l': return Vga::lime;
    case 'b': return Vga::blue;
    case 'c': return Vga::cyan;
    default: return Vga::white;
    }
}

// A mistyped row (wrong length or an unknown character) fails the build.
template<std::size_t N>
constexpr bool is_well_formed(const std::array<std::string_view, N>& art)
{
    for (std::string_view row : art) {
        if (row.size() != N || row.find_first_not_of(".kdntgslbcw") != std::string_view::npos)
            return false;
    }
    return true;
}

// The monitor stands on a flat case whose top shows to the right of its foot;
// the keyboard lies in front, its key rows shifted left one pixel per row.
constexpr std::array<std::string_view, 32> k_large = {
    "......wwwwwwwwwwwwwwwwwwwwwk....",
    "......wsssssssssssssssssssgk....",
    "......wsssssssssssssssssssgk....",
    "......wsssssssssssssssssssgk....",
    "......wsssssssssssssssssssgk....",
    "......wsskkkkkkkkkkkkkksssgk....",
    "......wsskttttttttttttwsssgk....",
    "......wssktcgggggkttttwsssgk....",
    "......wssktcgwwwwkttttwsssgk....",
    "......wsskttgwnbbbbkttwsssgk....",
    "......wsskttgwgwwwwkttwsssgk....",
    "......wsskttkkgwwwwkttwsssgk....",
    "......wsskttttgwwwwkttwsssgk....",
    "......wsskttttkkkkkkttwsssgk....",
    "......wsskwwwwwwwwwwwwwsssgk....",
    "......wsssssssssssssssssssgk....",
    "......wssssssssssssssssssgggggk.",
    "......ggggggggggggggggggggwwwgk.",
    "......kkkkkkkkkkkkkkkkkkkkwssgk.",
    "...gggggggggggggggggggggggggggk.",
    "...wwwwwwwwwwwwwwwwwwwwwwwwwwgk.",
    "...wsssssssssssssssssssssssssgk.",
    "...wsssssssssssggggggggggssssgk.",
    "...wsssllsssssskkkkkkkkkkssssgk.",
    "...wsssddssssssssssssgsssssssgk.",
    "...gggggggggggggggggggggggggggk.",
    "...kwgkwgkwgkwgkwgkwgkwgkwgk....",
    "..kwgkwgkwgkwgkwgkwgkwgkwgk.....",
    ".kggkggkggkggkggkggkggkggk......",
    "gwwwwwwwwwwwwwwwwwwwwwwwk.......",
    "gsssssssssssssssssssssssk.......",
    ".kkkkkkkkkkkkkkkkkkkkkkkk.......",
};

// The same computer at half size: the screen shows no windows, and the case
// has no lamp and no drive slot.
constexpr std::array<std::string_view, 16> k_small = {
    "................",
    "....wwwwwwwwwwk.",
    "....wssssssssgk.",
    "....wssssssssgk.",
    "....wskkkkkssgk.",
    "....wskcttwssgk.",
    "....wsktttwssgk.",
    "....wskwwwwssgk.",
    "....wggggggggggk",
    "....kkkkkkkkkwwk",
    ".wsssssssssssssk",
    "..kgkgkgkgkgk...",
    ".ksksksksksk....",
    "wwwwwwwwwwwk....",
    ".kkkkkkkkkkk....",
    "................",
};

static_assert(is_well_formed(k_large));
static_assert(is_well_formed(k_small));

template<std::size_t N>
imgwrite::IndexedImage from_art(const std::array<std::string_view, N>& art)
{
    constexpr int k_size = static_cast<int>(N);
    imgwrite::IndexedImage image {
        .width = k_size,
        .height = k_size,
        .bits_per_pixel = 4,
        .palette = { gen::k_vga_palette.begin(), gen::k_vga_palette.end() },
        .indices = {},
        .transparent = {},
    };
    for (std::string_view row : art) {
        for (char c : row) {
            // A transparent pixel carries black, so the screen beneath shows
            // through unchanged.
            bool transparent = c == '.';
            image.indices.push_back(static_cast<std::uint8_t>(transparent ? Vga::black : colour_of(c)));
            image.transparent.push_back(transparent ? 1 : 0);
        }
    }
    return image;
}

const gen::Registrar k_registrar("computer_icon", [] {
    const std::array<imgwrite::IconFrame, 2> frames = { from_art(k_large), from_art(k_small) };
    return std::vector<gen::OutputFile> {
        { asset::pattern_computer_ico.path, imgwrite::encode_ico(frames) },
    };
});

}
