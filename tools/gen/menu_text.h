#pragma once

// Lettering for the menu's word pictures, the title and the maker's logo. A
// line of text is set from a font's outlines at an exact height, stretched or
// letter-spaced until its ink spans a given width, and painted in grey-scale
// coverage blended between its ink colour and the white ground.

#include "platform/image.h"
#include "platform/result.h"

#include <cstdint>
#include <string>
#include <vector>

namespace gen::menu {

// A stretch of the line in one ink colour (0xAARRGGBB).
struct TextRun {
    std::u32string text;
    std::uint32_t ink = 0;
};

enum class Fit {
    Stretch, // the horizontal scale is sought, the letter spacing is fixed
    Tracking, // the letter spacing is sought, the horizontal scale is fixed
};

struct TextSetting {
    std::string font_path;
    std::vector<TextRun> runs;

    // The top of the reference glyph lies on the pixel edge top_edge and the
    // baseline exactly height pixels below it, so flat tops and the baseline
    // are crisp. Capitals use 'H' as reference; a lower-case line uses 'l'.
    char32_t reference = U'H';
    int top_edge = 0;
    int height = 20;

    // Vertical stems (measured on stem_reference) come out this wide.
    char32_t stem_reference = U'I';
    double stem = 2.0;

    // The ink spans the pixel edges left_edge to right_edge.
    double left_edge = 0.0;
    double right_edge = 0.0;
    Fit fit = Fit::Stretch;
    double stretch = 1.0; // horizontal to vertical scale, when the tracking is sought
    double tracking = 0.0; // extra pixels between letters, when the stretch is sought

    // Ink may fall only in rows first_row to last_row; a glyph that reaches
    // well above the reference (an accented capital) may rise to accent_row.
    int first_row = 0;
    int last_row = 0;
    int accent_row = 0;

    // Coverage is rounded to this many steps, which keeps the pictures to a
    // few tens of colours.
    int levels = 15;
};

struct TextError {
    std::string message;
};

// Paints the line onto picture, whose ground is white.
platform::Result<bool, TextError> paint_text(platform::Image& picture, const TextSetting& setting);

// Paints a rectangle of whole pixels, edges included.
void fill_pixels(platform::Image& picture, int left, int top, int right, int bottom, std::uint32_t colour);

}
