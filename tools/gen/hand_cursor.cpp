// The HandCursor: a white hand pointing upwards with its index finger, drawn
// pixel for pixel from a table of runs, row by row, on a transparent ground.

#include "embedded/asset.h"
#include "tools/gen/registry.h"
#include "tools/gen/vga_palette.h"
#include "tools/imgwrite/imgwrite.h"

#include <cstddef>
#include <vector>

namespace {

using gen::Vga;

// The cursor is a 32 x 32 square; every row and column number in the table below must lie in
// 0..31, or the index that draw_hand computes lands in another row or past the end of the pixel
// vectors.
constexpr int k_size = 32;
// The hotspot is the leftmost pixel of the row 1 run (columns 12 to 13), so the pointer clicks at
// the top edge of the fingertip.
constexpr int k_hot_x = 12;
constexpr int k_hot_y = 1;

// A horizontal stretch of one colour; first and last are both included, so { 12, 13 } paints two
// pixels.
struct Run {
    int first;
    int last;
    Vga colour;
};

// A band of identical rows; rows not covered by any band stay transparent.
struct Band {
    // The rows are inclusive too: { 18, 19, ... } repeats the same runs on rows 18 and 19.
    int first_row;
    int last_row;
    std::vector<Run> runs;
};

// Short aliases of the palette colours that the table below uses.
constexpr Vga k_grey = Vga::grey;
constexpr Vga k_white = Vga::white;
constexpr Vga k_silver = Vga::silver;
constexpr Vga k_black = Vga::black;
constexpr Vga k_navy = Vga::navy;
constexpr Vga k_blue = Vga::blue;

// The table fills rows 1 to 29 only, so rows 0, 30 and 31 stay fully transparent. No two bands
// share a row and no two runs of a band share a column; if any did, the later one would win,
// because draw_hand paints in table order.
const std::vector<Band> k_hand = {
    { 1, 1, { { 12, 13, k_grey } } },
    { 2, 5, { { 11, 11, k_grey }, { 12, 12, k_white }, { 13, 13, k_silver }, { 14, 14, k_black } } },
    { 6, 6, { { 11, 11, k_grey }, { 12, 12, k_white }, { 13, 13, k_silver }, { 14, 14, k_black }, { 15, 16, k_grey } } },
    { 7, 7, { { 11, 11, k_grey }, { 12, 12, k_white }, { 13, 13, k_silver }, { 14, 14, k_black }, { 15, 15, k_white },
                { 16, 16, k_silver }, { 17, 17, k_black }, { 18, 19, k_grey } } },
    { 8, 8, { { 11, 11, k_grey }, { 12, 12, k_white }, { 13, 13, k_silver }, { 14, 14, k_black }, { 15, 15, k_white },
                { 16, 16, k_silver }, { 17, 17, k_black }, { 18, 18, k_white }, { 19, 19, k_silver }, { 20, 20, k_black } } },
    { 9, 9, { { 11, 11, k_grey }, { 12, 12, k_white }, { 13, 13, k_silver }, { 14, 14, k_black }, { 15, 15, k_white },
                { 16, 16, k_silver }, { 17, 17, k_black }, { 18, 18, k_white }, { 19, 19, k_silver }, { 20, 20, k_black },
                { 21, 22, k_grey } } },
    { 10, 10, { { 5, 6, k_grey }, { 7, 7, k_black }, { 11, 11, k_grey }, { 12, 12, k_white }, { 13, 13, k_silver },
                  { 14, 14, k_black }, { 15, 15, k_white }, { 16, 16, k_silver }, { 17, 17, k_black }, { 18, 18, k_white },
                  { 19, 19, k_silver }, { 20, 20, k_black }, { 21, 21, k_white }, { 22, 22, k_silver }, { 23, 23, k_black } } },
    { 11, 11, { { 5, 5, k_grey }, { 6, 6, k_white }, { 7, 7, k_silver }, { 8, 8, k_black }, { 11, 11, k_grey },
                  { 12, 13, k_white }, { 14, 14, k_grey }, { 15, 16, k_white }, { 17, 17, k_grey }, { 18, 18, k_white },
                  { 19, 19, k_silver }, { 20, 20, k_black }, { 21, 21, k_white }, { 22, 22, k_silver }, { 23, 23, k_black } } },
    { 12, 12, { { 6, 6, k_grey }, { 7, 7, k_white }, { 8, 8, k_silver }, { 9, 9, k_black }, { 11, 11, k_grey },
                  { 12, 19, k_white }, { 20, 20, k_grey }, { 21, 21, k_white }, { 22, 22, k_silver }, { 23, 23, k_black } } },
    { 13, 13, { { 6, 6, k_grey }, { 7, 8, k_white }, { 9, 9, k_silver }, { 10, 11, k_black }, { 12, 21, k_white },
                  { 22, 22, k_silver }, { 23, 23, k_black } } },
    { 14, 14, { { 7, 7, k_grey }, { 8, 9, k_white }, { 10, 11, k_silver }, { 12, 21, k_white }, { 22, 22, k_silver },
                  { 23, 23, k_black } } },
    { 15, 15, { { 7, 7, k_grey }, { 8, 21, k_white }, { 22, 22, k_silver }, { 23, 23, k_black } } },
    { 16, 16, { { 8, 8, k_grey }, { 9, 21, k_white }, { 22, 22, k_silver }, { 23, 23, k_black } } },
    { 17, 17, { { 8, 8, k_grey }, { 9, 20, k_white }, { 21, 21, k_silver }, { 22, 22, k_black } } },
    { 18, 19, { { 9, 9, k_grey }, { 10, 20, k_white }, { 21, 21, k_silver }, { 22, 22, k_black } } },
    { 20, 20, { { 10, 10, k_grey }, { 11, 19, k_white }, { 20, 20, k_silver }, { 21, 21, k_black } } },
    { 21, 21, { { 11, 11, k_grey }, { 12, 19, k_white }, { 20, 20, k_silver }, { 21, 21, k_black } } },
    { 22, 23, { { 12, 12, k_grey }, { 13, 18, k_white }, { 19, 19, k_silver }, { 20, 20, k_black } } },
    { 24, 24, { { 12, 13, k_navy }, { 14, 20, k_black } } },
    { 25, 29, { { 11, 11, k_navy }, { 12, 13, k_blue }, { 14, 20, k_navy }, { 21, 21, k_black } } },
};

// Starts from a fully transparent image and paints each run of each band on each of its rows,
// clearing the mask bit of every pixel it colours.
imgwrite::IndexedImage draw_hand()
{
    // 32 x 32 = 1024 pixels, stored row after row.
    constexpr auto k_pixels = static_cast<std::size_t>(k_size) * k_size;
    imgwrite::IndexedImage image {
        .width = k_size,
        .height = k_size,
        .bits_per_pixel = 4,
        .palette = { gen::k_vga_palette.begin(), gen::k_vga_palette.end() },
        // Transparent pixels carry black under a set mask bit, so that none of
        // them inverts the screen beneath the pointer.
        .indices = std::vector<std::uint8_t>(k_pixels, static_cast<std::uint8_t>(Vga::black)),
        .transparent = std::vector<std::uint8_t>(k_pixels, 1),
    };
    // Walks bands, then rows, then runs, then columns.
    for (const Band& band : k_hand) {
        for (int y = band.first_row; y <= band.last_row; ++y) {
            for (const Run& run : band.runs) {
                for (int x = run.first; x <= run.last; ++x) {
                    // Row-major index: pixel (12, 1) lands at 1 * 32 + 12 = 44.
                    auto at = static_cast<std::size_t>(y) * k_size + static_cast<std::size_t>(x);
                    image.indices[at] = static_cast<std::uint8_t>(run.colour);
                    // A painted pixel is opaque, whatever colour it carries.
                    image.transparent[at] = 0;
                }
            }
        }
    }
    return image;
}

// Registers the generator under the name "hand_cursor"; it writes the hand as a cursor file whose
// hotspot is (k_hot_x, k_hot_y).
const gen::Registrar k_registrar("hand_cursor", [] {
    return std::vector<gen::OutputFile> {
        { asset::shell_hand_cur.path, imgwrite::encode_cur(draw_hand(), k_hot_x, k_hot_y) },
    };
});

}
