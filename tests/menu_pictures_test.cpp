// The stored pictures of the main menu, decoded as the program decodes them
// and measured pixel by pixel: sizes, inks, where the ink lies, and that no
// pixel carries a colour other than a blend of its ink and the white ground.

#include "platform/decode.h"
#include "tests/stored_picture.h"
#include "tests/support/pixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using platform::Image;
using testing_support::hex;
using testing_support::pixel_is;

constexpr std::uint32_t k_white = platform::argb(255, 255, 255);
constexpr std::uint32_t k_black = platform::argb(0, 0, 0);
constexpr std::uint32_t k_entry_orange = platform::argb(255, 101, 0);
constexpr std::uint32_t k_title_blue = platform::argb(0, 0, 132);
constexpr std::uint32_t k_title_red = platform::argb(255, 0, 0);
constexpr std::uint32_t k_logo_orange = platform::argb(255, 154, 0);

// How much of ink a pixel holds, when it is that ink blended over white
// (to within rounding); nothing when it is any other colour.
std::optional<double> share_of(std::uint32_t pixel, std::uint32_t ink)
{
    auto channels = [](std::uint32_t c) { return std::array<int, 3> { platform::red_of(c), platform::green_of(c), platform::blue_of(c) }; };
    auto p = channels(pixel);
    auto k = channels(ink);
    std::size_t widest = 0;
    for (std::size_t i = 1; i < 3; ++i)
        if (255 - k[i] > 255 - k[widest])
            widest = i;
    double share = (255.0 - p[widest]) / (255.0 - k[widest]);
    for (std::size_t i = 0; i < 3; ++i) {
        double expected = 255.0 + (k[i] - 255.0) * share;
        if (std::abs(p[i] - expected) > 1.01)
            return std::nullopt;
    }
    return share;
}

// Where one ink lies in a picture, and on how many pixels.
struct Ink : testing_support::Extent {
    std::uint32_t colour;
};

// Sorts every pixel of a region into white or one of the inks; a pixel that
// is neither fails with its coordinate and colour.
std::vector<Ink> sort_inks(const Image& image, std::vector<std::uint32_t> inks, int left, int top, int right, int bottom)
{
    std::vector<Ink> found;
    for (std::uint32_t colour : inks)
        found.push_back({ {}, colour });
    int strays = 0;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            std::uint32_t pixel = image.at(x, y);
            if ((pixel & 0xFFFFFFu) == (k_white & 0xFFFFFFu))
                continue;
            auto ink = std::find_if(found.begin(), found.end(), [&](const Ink& i) { return share_of(pixel, i.colour).has_value(); });
            if (ink != found.end()) {
                ink->add(x, y);
            } else if (++strays <= 5) {
                ADD_FAILURE() << "at (" << x << ", " << y << ") " << hex(pixel) << " is no blend of white and an ink";
            }
        }
    }
    return found;
}

int colour_count(const Image& image)
{
    std::set<std::uint32_t> colours(image.pixels.begin(), image.pixels.end());
    return static_cast<int>(colours.size());
}

// Groups of ink separated by at least one clean column, as letters set
// apart from each other are.
int column_groups(const Image& image, int left, int top, int right, int bottom)
{
    int groups = 0;
    bool previous = false;
    for (int x = left; x <= right; ++x) {
        bool inked = false;
        for (int y = top; y <= bottom; ++y)
            inked = inked || (image.at(x, y) & 0xFFFFFFu) != 0xFFFFFFu;
        if (inked && !previous)
            ++groups;
        previous = inked;
    }
    return groups;
}

struct WordCase {
    asset::Name file;
    int width;
    int height;
    int cap_top;
    bool orange_first; // the orange word stands left of the black one
    int accent_ink; // -1 without an accent, else 0 orange or 1 black
};

const WordCase k_word_cases[] = {
    { asset::shell_menu_barvy_bmp, 95, 23, 2, true, -1 },
    { asset::shell_menu_geometrie_bmp, 172, 27, 6, false, 1 },
    { asset::shell_menu_zdroj_bmp, 105, 22, 1, true, -1 },
    { asset::shell_menu_zkresleni_bmp, 180, 28, 6, false, 0 },
    { asset::shell_menu_pixely_bmp, 149, 27, 7, true, 1 },
    { asset::shell_menu_ostrost_bmp, 143, 24, 2, false, -1 },
    { asset::shell_menu_konvergence_bmp, 179, 26, 3, true, -1 },
    { asset::shell_menu_konec_bmp, 57, 23, 2, true, -1 },
};

TEST(MenuPictures, WordPicturesHoldTheirWordsInPlace)
{
    for (const WordCase& entry : k_word_cases) {
        SCOPED_TRACE(std::string(entry.file.path));
        Image image = stored_picture::load(entry.file);
        ASSERT_EQ(image.width, entry.width);
        ASSERT_EQ(image.height, entry.height);
        const int cap_bottom = entry.cap_top + 19;

        // The capitals' rows: every ink below the cap top is inside them,
        // and both the top row and the baseline row carry full ink.
        Image capitals = image;
        std::fill(capitals.pixels.begin(), capitals.pixels.begin() + entry.cap_top * entry.width, k_white);
        std::vector<Ink> inks = sort_inks(capitals, { k_entry_orange, k_black }, 0, 0, entry.width - 1, entry.height - 1);
        const Ink& orange = inks[0];
        const Ink& black = inks[1];
        ASSERT_GT(orange.pixels, 0);
        ASSERT_GT(black.pixels, 0);
        EXPECT_EQ(std::min(orange.top, black.top), entry.cap_top);
        EXPECT_EQ(std::max(orange.bottom, black.bottom), cap_bottom);
        for (int row : { entry.cap_top, cap_bottom }) {
            bool full = false;
            for (int x = 0; x < entry.width; ++x)
                full = full || image.at(x, row) == k_black || image.at(x, row) == k_entry_orange;
            EXPECT_TRUE(full) << "no solid ink in row " << row << ": the edge is blurred";
        }

        // The words fill the width but for one or two clean columns at each
        // side; an accent counts, as it may reach past its letter.
        std::vector<Ink> all = sort_inks(image, { k_entry_orange, k_black }, 0, 0, entry.width - 1, entry.height - 1);
        int left = std::min(all[0].left, all[1].left);
        int right = std::max(all[0].right, all[1].right);
        EXPECT_TRUE(left == 1 || left == 2) << "ink starts at x " << left;
        EXPECT_TRUE(right == entry.width - 2 || right == entry.width - 3) << "ink ends at x " << right;

        // One word is orange and the rest black, in the order of the words.
        if (entry.orange_first)
            EXPECT_LT(orange.right, black.left);
        else
            EXPECT_LT(black.right, orange.left);

        // Above the capitals only an accent may stand, in its word's ink and
        // no wider than a letter.
        std::vector<Ink> above = sort_inks(image, { k_entry_orange, k_black }, 0, 0, entry.width - 1, entry.cap_top - 1);
        if (entry.accent_ink < 0) {
            EXPECT_EQ(above[0].pixels + above[1].pixels, 0) << "ink above the capitals";
        } else {
            const Ink& accent = above[static_cast<std::size_t>(entry.accent_ink)];
            EXPECT_EQ(above[static_cast<std::size_t>(1 - entry.accent_ink)].pixels, 0) << "accent in the wrong ink";
            ASSERT_GT(accent.pixels, 0) << "the accent is missing";
            EXPECT_LE(accent.right - accent.left, 10);
            EXPECT_LT(accent.bottom, entry.cap_top - 1) << "the accent touches the capitals";
        }

        // Vertical strokes are about two pixels: ink is summed along the rows
        // a quarter from the top and from the bottom of the capitals, which
        // cross stems and sides rather than bars, stroke by stroke.
        std::vector<double> strokes;
        for (int row : { entry.cap_top + 5, entry.cap_top + 14 }) {
            double stroke = 0.0;
            for (int x = 0; x <= entry.width; ++x) {
                std::uint32_t pixel = x < entry.width ? image.at(x, row) : k_white;
                double share = std::max(share_of(pixel, k_black).value_or(0.0), share_of(pixel, k_entry_orange).value_or(0.0));
                if (pixel != k_white && share > 0.0) {
                    stroke += share;
                } else if (stroke > 0.0) {
                    strokes.push_back(stroke);
                    stroke = 0.0;
                }
            }
        }
        ASSERT_FALSE(strokes.empty());
        std::sort(strokes.begin(), strokes.end());
        double median = strokes[strokes.size() / 2];
        EXPECT_GE(median, 1.75);
        EXPECT_LE(median, 2.4);

        // Smoothed, but with few shades: about thirty colours.
        EXPECT_GE(colour_count(image), 20);
        EXPECT_LE(colour_count(image), 40);
    }
}

TEST(MenuPictures, TitleIsBlueThenRedInItsBox)
{
    Image image = stored_picture::load(asset::shell_title_bmp);
    ASSERT_TRUE(stored_picture::has_size(image, 234, 28));
    std::vector<Ink> inks = sort_inks(image, { k_title_blue, k_title_red }, 0, 0, image.width - 1, image.height - 1);
    const Ink& blue = inks[0];
    const Ink& red = inks[1];
    ASSERT_GT(blue.pixels, 0);
    ASSERT_GT(red.pixels, 0);
    EXPECT_EQ(std::min(blue.top, red.top), 4);
    EXPECT_EQ(std::max(blue.bottom, red.bottom), 22);
    EXPECT_EQ(blue.left, 4);
    EXPECT_EQ(red.right, 226);
    EXPECT_LT(blue.right, red.left);
    // Seven separate capitals.
    EXPECT_EQ(column_groups(image, 0, 0, image.width - 1, image.height - 1), 7);
    EXPECT_GE(colour_count(image), 18);
    EXPECT_LE(colour_count(image), 32);
}

TEST(MenuPictures, LogoBarSquareAndRuleAreExact)
{
    Image image = stored_picture::load(asset::shell_logo_bmp);
    ASSERT_TRUE(stored_picture::has_size(image, 206, 60));
    struct Block {
        const char* what;
        int left, top, right, bottom;
        std::uint32_t colour;
    };
    const Block blocks[] = {
        { "bar", 6, 6, 17, 38, k_logo_orange },
        { "square", 6, 43, 17, 54, k_black },
        { "rule", 27, 40, 199, 42, k_black },
    };
    for (const Block& block : blocks) {
        SCOPED_TRACE(block.what);
        for (int y = block.top - 1; y <= block.bottom + 1; ++y) {
            for (int x = block.left - 1; x <= block.right + 1; ++x) {
                bool inside = x >= block.left && x <= block.right && y >= block.top && y <= block.bottom;
                // The rule's neighbours above and below may be lettering, so
                // only its ends are checked outside it.
                if (!inside && block.colour == k_black && block.top == 40 && y != 40 && y != 41 && y != 42)
                    continue;
                ASSERT_TRUE(pixel_is(image, x, y, inside ? block.colour : k_white));
            }
        }
    }
    // Left of the lettering there is nothing but the bar and the square.
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < 27; ++x) {
            bool block = x >= 6 && x <= 17 && ((y >= 6 && y <= 38) || (y >= 43 && y <= 54));
            if (!block) {
                ASSERT_TRUE(pixel_is(image, x, y, k_white));
            }
        }
    }
}

TEST(MenuPictures, LogoLetteringSpansItsPlaces)
{
    Image image = stored_picture::load(asset::shell_logo_bmp);
    ASSERT_TRUE(stored_picture::has_size(image, 206, 60));
    struct Lettering {
        const char* what;
        int region_top, region_bottom; // rows searched, the rule excluded
        int left, top, right, bottom; // where its ink must lie exactly
        int letters; // separate letters (the address's dots count)
    };
    const Lettering letterings[] = {
        { "name", 0, 39, 31, 13, 193, 31, 8 },
        { "address", 43, 59, 34, 45, 189, 53, 20 },
    };
    for (const Lettering& lettering : letterings) {
        SCOPED_TRACE(lettering.what);
        std::vector<Ink> inks = sort_inks(image, { k_black }, 20, lettering.region_top, image.width - 1, lettering.region_bottom);
        EXPECT_EQ(inks[0].left, lettering.left);
        EXPECT_EQ(inks[0].right, lettering.right);
        EXPECT_EQ(inks[0].top, lettering.top);
        EXPECT_EQ(inks[0].bottom, lettering.bottom);
        EXPECT_EQ(column_groups(image, 20, lettering.region_top, image.width - 1, lettering.region_bottom), lettering.letters);
    }

    // The name's stems are three pixels: the "K" begins with one, clear of
    // its arms near the top.
    double stem = 0.0;
    for (int x = 31; x < 40 && image.at(x, 15) != k_white; ++x)
        stem += 1.0 - platform::red_of(image.at(x, 15)) / 255.0;
    EXPECT_NEAR(stem, 3.0, 0.35);
}

double luma(std::uint32_t pixel)
{
    return 0.299 * platform::red_of(pixel) + 0.587 * platform::green_of(pixel) + 0.114 * platform::blue_of(pixel);
}

TEST(MenuPictures, PhotographStandsOnWhiteWithinItsExtent)
{
    Image image = stored_picture::load(asset::shell_monitor_bmp);
    ASSERT_TRUE(stored_picture::has_size(image, 316, 454));
    const testing_support::Extent photo = testing_support::extent_of(image.width, image.height, [&](int x, int y) { return (image.at(x, y) & 0xFFFFFFu) != 0xFFFFFFu; });
    EXPECT_EQ(photo.left, 11);
    EXPECT_EQ(photo.right, 306);
    EXPECT_EQ(photo.top, 11);
    EXPECT_EQ(photo.bottom, 440);
    // A shaded rendering, not a flat drawing: several hundred colours.
    EXPECT_GE(colour_count(image), 500);
    EXPECT_LE(colour_count(image), 1100);
}

TEST(MenuPictures, PhotographShowsDarkScreenGreyBezelButtonsAndRibs)
{
    Image image = stored_picture::load(asset::shell_monitor_bmp);
    ASSERT_TRUE(stored_picture::has_size(image, 316, 454));

    // The screen is almost black, with a faint reflection on it.
    double darkest = 255.0, lightest = 0.0;
    for (int y = 70; y <= 250; ++y) {
        for (int x = 40; x <= 260; ++x) {
            darkest = std::min(darkest, luma(image.at(x, y)));
            lightest = std::max(lightest, luma(image.at(x, y)));
        }
    }
    EXPECT_LT(lightest, 64.0);
    EXPECT_GE(lightest - darkest, 8.0) << "no reflection on the screen";

    // The bezel beside the screen is a slate grey: mid-light, a little blue.
    for (auto [x, y] : { std::pair { 16, 150 }, std::pair { 280, 150 }, std::pair { 60, 300 } }) {
        std::uint32_t pixel = image.at(x, y);
        EXPECT_TRUE(luma(pixel) > 70.0 && luma(pixel) < 170.0 && platform::blue_of(pixel) > platform::red_of(pixel))
            << "at (" << x << ", " << y << ") " << hex(pixel) << " is not slate grey";
    }

    // Six light buttons stand on the right half of the lower bezel: six
    // separate grey patches lighter than the bezel around them (the green
    // power light is none, and the name plate stands left of them).
    std::vector<std::uint8_t> seen(image.pixels.size(), 0);
    auto light = [&](int x, int y) {
        if (x < 160 || x > 290 || y < 295 || y > 322)
            return false;
        std::uint32_t pixel = image.at(x, y);
        return luma(pixel) > 120.0 && platform::blue_of(pixel) >= platform::green_of(pixel);
    };
    int buttons = 0;
    for (int y = 295; y <= 322; ++y) {
        for (int x = 160; x <= 290; ++x) {
            if (!light(x, y) || seen[static_cast<std::size_t>(y * image.width + x)])
                continue;
            ++buttons;
            std::vector<std::pair<int, int>> todo { { x, y } };
            seen[static_cast<std::size_t>(y * image.width + x)] = 1;
            while (!todo.empty()) {
                auto [px, py] = todo.back();
                todo.pop_back();
                for (auto [dx, dy] : { std::pair { 1, 0 }, std::pair { -1, 0 }, std::pair { 0, 1 }, std::pair { 0, -1 } }) {
                    int nx = px + dx;
                    int ny = py + dy;
                    if (light(nx, ny) && !seen[static_cast<std::size_t>(ny * image.width + nx)]) {
                        seen[static_cast<std::size_t>(ny * image.width + nx)] = 1;
                        todo.push_back({ nx, ny });
                    }
                }
            }
        }
    }
    EXPECT_EQ(buttons, 6);

    auto dark_runs = [&](int y, int from, int to, double threshold) {
        int runs = 0;
        bool previous = false;
        for (int x = from; x <= to; ++x) {
            bool hit = luma(image.at(x, y)) < threshold;
            runs += hit && !previous;
            previous = hit;
        }
        return runs;
    };
    // The neck, half-way down, shows its vertical ribs as dark grooves.
    EXPECT_EQ(dark_runs(370, 136, 190, 62.0), 6);
}

}
