#pragma once

// Text drawn from the faces bundled into the program, rendered by FreeType
// (platform/glyphs.h says where the glyphs come from). Glyphs are grey-scale
// smoothed or, where a label asks for it, monochrome; never sub-pixel, so no
// colour appears at letter edges.

#include "platform/framebuffer.h"
#include "platform/units.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class Face {
    Bold, // the label face
    // The regular face; at 13 pixels its lines stand 15 pixels apart, so a
    // regular text fits the same boxes as the labels' bold one.
    Regular,
    // A narrower plain face for the distortion test's text. Its hinting keeps
    // every letter apart when drawn in plain pixels at 13 pixels, where the
    // regular face runs "rv" together into a "w".
    Condensed,
};

constexpr std::string_view face_name(Face face)
{
    switch (face) {
    case Face::Bold:
        return "bold";
    case Face::Regular:
        return "regular";
    case Face::Condensed:
        return "condensed";
    }
    return "unknown";
}

enum class Smoothing {
    Greyscale,
    Monochrome, // only pure text colour and untouched pixels
};

struct FontSpec {
    Face face = Face::Bold;
    int pixel_size = 13;
    Smoothing smoothing = Smoothing::Greyscale;

    bool operator==(const FontSpec&) const = default;
};

// A font as messages name it: "bold 13 px grey-scale".
std::string name_of(const FontSpec& font);

// The text broken into lines that fit a width, with each glyph's pen position.
struct TextLayout {
    struct Glyph {
        char32_t codepoint;
        int x; // pen position from the line's left
    };
    struct Line {
        std::vector<Glyph> glyphs;
        int width = 0;
    };
    std::vector<Line> lines;
    int line_height = 0;
    int ascent = 0;
    // How far the last line's letters reach below its baseline.
    int last_line_depth = 0;
    // True when no word had to be broken or run past the width.
    bool words_fit = true;

    int height() const { return static_cast<int>(lines.size()) * line_height; }
    // The height the text needs in a box that cuts what lies below it: each
    // line but the last takes its full line height, the last only reaches
    // as low as its own letters do, since room for a descender it does not
    // have would stay empty.
    int needed_height() const
    {
        return lines.empty() ? 0 : (static_cast<int>(lines.size()) - 1) * line_height + ascent + last_line_depth;
    }
};

// Wraps at spaces (and line breaks) so that each line fits max_width pixels; a
// single word wider than that stands alone on its line and is cut when drawn.
TextLayout layout_text(const FontSpec& font, std::string_view utf8, int max_width);

// Draws a laid-out text with its top-left at (x, y), clipped to clip.
void draw_text(const Framebuffer& target, const PixelRect& clip, const FontSpec& font, const TextLayout& layout, int x, int y, Colour colour);

// The width of one line of text, unwrapped.
int text_width(const FontSpec& font, std::string_view utf8);

std::u32string decode_utf8(std::string_view utf8);

}
