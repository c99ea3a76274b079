/*
 * Sets one line of text from a font's outlines into an existing picture. paint_text opens the
 * font, loads each distinct glyph once as an unscaled Shape, and derives the vertical scale from
 * the reference glyph's top. It then halves an interval, either the horizontal scale or the letter
 * spacing, until the scaled outlines span the wanted edges, widening those edges if thin tips
 * vanish after rounding. Each glyph becomes a ScaledOutline that FreeType renders through
 * accumulate_spans into one coverage layer per ink, and the layers are finally blended into the
 * picture. Accented glyphs are moved by an AccentMove into the rows above the capitals.
 */
#include "tools/gen/menu_text.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BBOX_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <memory>

namespace gen::menu {

namespace {

// Deleters for unique_ptr, so the library and face are released on every return path of
// paint_text, the early error returns included.
struct LibraryCloser {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceCloser {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using LibraryHandle = std::unique_ptr<std::remove_pointer_t<FT_Library>, LibraryCloser>;
using FaceHandle = std::unique_ptr<std::remove_pointer_t<FT_Face>, FaceCloser>;

// A glyph's outline in font units, kept so that it can be scaled afresh for
// every trial of the fitting search.
struct Shape {
    // Copied out of the glyph slot because FreeType reuses the slot for the next glyph load.
    std::vector<FT_Vector> points;
    std::vector<char> tags;
    std::vector<short> contours;
    FT_BBox box {}; // in font units; all zero for a blank
    long advance = 0; // in font units
    // A glyph with no points, such as a space, stays blank with an all-zero box, but its advance
    // still moves the pen.
    bool blank = true;
};

struct PlacedGlyph {
    // Points into paint_text's shapes vector, which is complete before any PlacedGlyph is made, so
    // the pointer stays valid.
    const Shape* shape = nullptr;
    std::size_t ink_index = 0;
    bool accented = false;
};

// FT_LOAD_NO_SCALE keeps coordinates in font units; a codepoint mapping to glyph index 0 is
// reported as missing rather than drawn as the font's empty glyph.
platform::Result<Shape, TextError> load_shape(FT_Face face, char32_t codepoint)
{
    FT_UInt index = FT_Get_Char_Index(face, codepoint);
    if (index == 0)
        return platform::unexpected(TextError { "the font has no glyph for U+" + std::to_string(static_cast<unsigned>(codepoint)) });
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0)
        return platform::unexpected(TextError { "cannot load the glyph for U+" + std::to_string(static_cast<unsigned>(codepoint)) });
    FT_GlyphSlot slot = face->glyph;
    Shape shape;
    shape.advance = slot->metrics.horiAdvance;
    FT_Outline& outline = slot->outline;
    if (outline.n_points == 0)
        return shape;
    shape.blank = false;
    shape.points.assign(outline.points, outline.points + outline.n_points);
    shape.tags.assign(outline.tags, outline.tags + outline.n_points);
    shape.contours.assign(outline.contours, outline.contours + outline.n_contours);
    FT_Outline_Get_BBox(&outline, &shape.box);
    return shape;
}

// Moves the points above a height (an accent, in font units) so that they
// span from to_bottom upwards, pressed together by scale.
struct AccentMove {
    // The huge default threshold means no point is above it, so a default AccentMove leaves every
    // outline unchanged.
    double above = 1e300;
    double from_bottom = 0.0;
    double to_bottom = 0.0;
    double scale = 1.0;
};

// A scaled outline in 26.6 pixel units, owned by the FreeType library.
class ScaledOutline {
public:
    // Points are moved in font units first, then scaled and multiplied by 64 into 26.6 units,
    // widened, and only last translated to the pen and baseline.
    ScaledOutline(FT_Library library, const Shape& shape, double scale_x, double scale_y, double embolden, double origin_x, double origin_y, const AccentMove& accent = {})
        : m_library(library)
    {
        FT_Outline_New(library, static_cast<FT_UInt>(shape.points.size()), static_cast<FT_Int>(shape.contours.size()), &m_outline);
        for (std::size_t i = 0; i < shape.points.size(); ++i) {
            double y = static_cast<double>(shape.points[i].y);
            if (y > accent.above)
                y = accent.to_bottom + (y - accent.from_bottom) * accent.scale;
            m_outline.points[i].x = std::lround(static_cast<double>(shape.points[i].x) * scale_x * 64.0);
            m_outline.points[i].y = std::lround(y * scale_y * 64.0);
            m_outline.tags[i] = shape.tags[i];
        }
        std::copy(shape.contours.begin(), shape.contours.end(), m_outline.contours);
        // Widening only along x keeps the height and the horizontal strokes
        // as the font draws them while the stems reach the wanted width.
        if (embolden != 0.0)
            FT_Outline_EmboldenXY(&m_outline, std::lround(embolden * 64.0), 0);
        FT_Outline_Translate(&m_outline, std::lround(origin_x * 64.0), std::lround(origin_y * 64.0));
    }
    // The outline was allocated by this library, so it is freed through it; copying is deleted so
    // it is freed once.
    ~ScaledOutline() { FT_Outline_Done(m_library, &m_outline); }
    ScaledOutline(const ScaledOutline&) = delete;
    ScaledOutline& operator=(const ScaledOutline&) = delete;

    FT_Outline* get() { return &m_outline; }
    // Pixel edges of the exact outline bounds, used by the fitting search to measure the ink's
    // extent.
    double left() const { return static_cast<double>(box().xMin) / 64.0; }
    double right() const { return static_cast<double>(box().xMax) / 64.0; }

private:
    FT_BBox box() const
    {
        FT_BBox result {};
        FT_Outline_Get_BBox(const_cast<FT_Outline*>(&m_outline), &result);
        return result;
    }

    FT_Library m_library;
    FT_Outline m_outline {};
};

struct Coverage {
    int width = 0;
    int first_row = 0;
    int last_row = 0;
    int picture_height = 0;
    // Reaches accumulate_spans through params.user; rows outside first_row to last_row are
    // dropped.
    std::vector<int>* target = nullptr;
};

// Coverage of spans is added rather than set, so overlapping glyphs of one ink can sum past 255;
// amount_of caps the total.
void accumulate_spans(int y, int count, const FT_Span* spans, void* user)
{
    auto& coverage = *static_cast<Coverage*>(user);
    // The rasteriser counts rows upwards from the picture's bottom edge.
    int row = coverage.picture_height - 1 - y;
    if (row < coverage.first_row || row > coverage.last_row)
        return;
    for (int i = 0; i < count; ++i) {
        for (int x = spans[i].x; x < spans[i].x + spans[i].len; ++x) {
            if (x >= 0 && x < coverage.width)
                (*coverage.target)[static_cast<std::size_t>(row * coverage.width + x)] += spans[i].coverage;
        }
    }
}

// amount 0 keeps the ground and 1 gives the ink; ground 255, ink 0, amount 0.4 gives 153.
std::uint8_t blend_channel(std::uint8_t ground, std::uint8_t ink, double amount)
{
    return static_cast<std::uint8_t>(std::lround(ground + (ink - ground) * amount));
}

}

// Edges are inclusive and clamped to the picture; left greater than right paints nothing.
void fill_pixels(platform::Image& picture, int left, int top, int right, int bottom, std::uint32_t colour)
{
    for (int y = std::max(top, 0); y <= std::min(bottom, picture.height - 1); ++y)
        for (int x = std::max(left, 0); x <= std::min(right, picture.width - 1); ++x)
            picture.at(x, y) = colour;
}

// Every error return comes before the final blend, so on failure the picture is unchanged.
platform::Result<bool, TextError> paint_text(platform::Image& picture, const TextSetting& setting)
{
    FT_Library raw_library = nullptr;
    if (FT_Init_FreeType(&raw_library) != 0)
        return platform::unexpected(TextError { "cannot start FreeType" });
    LibraryHandle library(raw_library);
    FT_Face raw_face = nullptr;
    if (FT_New_Face(library.get(), setting.font_path.c_str(), 0, &raw_face) != 0)
        return platform::unexpected(TextError { "cannot open the font " + setting.font_path });
    // Declared after library, so the face is destroyed first.
    FaceHandle face(raw_face);

    auto reference = load_shape(face.get(), setting.reference);
    if (!reference)
        return platform::unexpected(reference.error());
    auto stem = load_shape(face.get(), setting.stem_reference);
    if (!stem)
        return platform::unexpected(stem.error());
    // Mapping this top to exactly height pixels sets scale_y; an 'H' 1400 units high at height 20
    // gives about 0.0143 pixels per unit.
    const double reference_top = static_cast<double>(reference->box.yMax);
    // The reference glyph's box width, taken as the width of one stem.
    const double stem_units = static_cast<double>(stem->box.xMax - stem->box.xMin);

    // Load each distinct glyph once; the line refers to them.
    std::vector<std::pair<char32_t, Shape>> shapes;
    std::vector<std::uint32_t> inks;
    std::vector<std::pair<char32_t, std::size_t>> line;
    for (const TextRun& run : setting.runs) {
        auto ink = std::find(inks.begin(), inks.end(), run.ink);
        // Computed before push_back, so a new ink gets index equal to the old size; runs repeating
        // an ink share one coverage layer.
        std::size_t ink_index = static_cast<std::size_t>(ink - inks.begin());
        if (ink == inks.end())
            inks.push_back(run.ink);
        for (char32_t codepoint : run.text) {
            if (std::none_of(shapes.begin(), shapes.end(), [&](auto& entry) { return entry.first == codepoint; })) {
                auto shape = load_shape(face.get(), codepoint);
                if (!shape)
                    return platform::unexpected(shape.error());
                shapes.emplace_back(codepoint, std::move(*shape));
            }
            line.emplace_back(codepoint, ink_index);
        }
    }
    std::vector<PlacedGlyph> glyphs;
    for (auto& [codepoint, ink_index] : line) {
        auto found = std::find_if(shapes.begin(), shapes.end(), [&](auto& entry) { return entry.first == codepoint; });
        // A glyph rising more than 8% above the reference top is treated as accented.
        bool accented = static_cast<double>(found->second.box.yMax) > reference_top * 1.08;
        glyphs.push_back({ &found->second, ink_index, accented });
    }
    // A line of blanks alone would leave the layout's edges at their sentinels, so it is refused.
    if (std::all_of(glyphs.begin(), glyphs.end(), [](const PlacedGlyph& glyph) { return glyph.shape->blank; }))
        return platform::unexpected(TextError { "the line has no ink" });

    const double scale_y = setting.height / reference_top;

    // Pen positions along the line for a horizontal scale and letter spacing,
    // and the pixel edges that the ink then spans.
    struct Layout {
        std::vector<double> pens;
        double embolden = 0.0;
        double left = 0.0;
        double right = 0.0;
    };
    auto lay_out = [&](double scale_x, double tracking) {
        Layout layout;
        // The extra width in pixels that brings the scaled stem to setting.stem; it is also added
        // to each advance so widened letters keep their spacing.
        layout.embolden = setting.stem - scale_x * stem_units;
        layout.left = 1e9;
        layout.right = -1e9;
        double pen = 0.0;
        for (const PlacedGlyph& glyph : glyphs) {
            layout.pens.push_back(pen);
            if (!glyph.shape->blank) {
                ScaledOutline outline(library.get(), *glyph.shape, scale_x, scale_y, layout.embolden, pen, 0.0);
                layout.left = std::min(layout.left, outline.left());
                layout.right = std::max(layout.right, outline.right());
            }
            pen += static_cast<double>(glyph.shape->advance) * scale_x + layout.embolden + tracking;
        }
        return layout;
    };

    // The ink width grows with either unknown, so halving the interval finds
    // the one that makes the outlines span the wanted edges.
    auto fit = [&](double left_edge, double right_edge) {
        // Stretch searches scale_x from 0.1 to 4 times scale_y; Tracking searches the spacing from
        // minus height to 4 × height pixels. A width outside that range ends at a bound.
        double low = setting.fit == Fit::Stretch ? scale_y * 0.1 : -setting.height * 1.0;
        double high = setting.fit == Fit::Stretch ? scale_y * 4.0 : setting.height * 4.0;
        auto trial = [&](double unknown) {
            return setting.fit == Fit::Stretch ? lay_out(unknown, setting.tracking) : lay_out(scale_y * setting.stretch, unknown);
        };
        for (int step = 0; step < 60; ++step) {
            double middle = (low + high) / 2.0;
            Layout layout = trial(middle);
            if (layout.right - layout.left < right_edge - left_edge)
                low = middle;
            else
                high = middle;
        }
        double unknown = (low + high) / 2.0;
        double scale_x = setting.fit == Fit::Stretch ? unknown : scale_y * setting.stretch;
        Layout layout = trial(unknown);
        // Moves every pen so the ink's left edge lands exactly on left_edge.
        double shift = left_edge - layout.left;
        for (double& pen : layout.pens)
            pen += shift;
        return std::pair { scale_x, layout };
    };

    // An accent keeps its own size where the rows above the capitals hold
    // it with a clear row between; otherwise it is pressed together and
    // lowered until it does.
    auto accent_move = [&](const Shape& shape) {
        AccentMove move;
        // Points above 1.04 × the reference top are the accent; bottom becomes the lowest of them.
        move.above = reference_top * 1.04;
        double bottom = static_cast<double>(shape.box.yMax);
        for (const FT_Vector& point : shape.points)
            if (static_cast<double>(point.y) > move.above)
                bottom = std::min(bottom, static_cast<double>(point.y));
        double natural_bottom = (bottom - reference_top) * scale_y;
        double natural_span = (static_cast<double>(shape.box.yMax) - bottom) * scale_y;
        // With top_edge 6 and accent_row 0, room is 6: a natural span of 4.5 keeps its size with
        // its bottom clamped to 1 to 1.5 pixels above the capitals, while a span of 6 is pressed
        // to 5 and placed 1 pixel above.
        double room = setting.top_edge - setting.accent_row;
        double span = std::min(natural_span, room - 1.0);
        double placed_bottom = std::clamp(natural_bottom, 1.0, room - span);
        move.from_bottom = bottom;
        // Converts the placed bottom back into font units, measured up from the reference top.
        move.to_bottom = reference_top + placed_bottom / scale_y;
        move.scale = natural_span > 0.0 ? span / natural_span : 1.0;
        return move;
    };

    auto render = [&](double scale_x, const Layout& layout) {
        // One full-picture layer per distinct ink, so each pixel's inks can be compared
        // afterwards.
        std::vector<std::vector<int>> coverage(inks.size(), std::vector<int>(picture.pixels.size(), 0));
        // In the rasteriser's upward coordinates; for a 23-row picture with top_edge 2 and height
        // 20 it is 1, the bottom edge of row 21.
        const double baseline = static_cast<double>(picture.height - (setting.top_edge + setting.height));
        for (std::size_t i = 0; i < glyphs.size(); ++i) {
            const PlacedGlyph& glyph = glyphs[i];
            if (glyph.shape->blank)
                continue;
            AccentMove move = glyph.accented ? accent_move(*glyph.shape) : AccentMove {};
            ScaledOutline outline(library.get(), *glyph.shape, scale_x, scale_y, layout.embolden, layout.pens[i], baseline, move);
            Coverage target { picture.width, glyph.accented ? setting.accent_row : setting.first_row, setting.last_row, picture.height, &coverage[glyph.ink_index] };
            FT_Raster_Params params {};
            // DIRECT with gray_spans hands coverage to accumulate_spans instead of writing a
            // bitmap.
            params.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT | FT_RASTER_FLAG_CLIP;
            params.gray_spans = accumulate_spans;
            params.user = &target;
            params.clip_box = { 0, 0, picture.width, picture.height };
            FT_Outline_Render(library.get(), outline.get(), &params);
        }
        return coverage;
    };
    // With levels 15, a total of 100 gives round(5.88) = 6 steps, an amount of 0.4.
    auto amount_of = [&](int total) { return std::round(std::min(total, 255) / 255.0 * setting.levels) / setting.levels; };

    // A thin tip at either end (an accent's point, a rounded side) may hold
    // too little ink to show once coverage is rounded, so the edges are
    // widened until the visible ink reaches the wanted columns.
    const int wanted_left = static_cast<int>(std::floor(setting.left_edge));
    // For edges 2.0 and 93.0 the ink must reach columns 2 and 92.
    const int wanted_right = static_cast<int>(std::ceil(setting.right_edge)) - 1;
    double left_edge = setting.left_edge;
    double right_edge = setting.right_edge;
    std::vector<std::vector<int>> coverage;
    // Up to eight attempts, each moving only the short side a quarter pixel outward before fitting
    // again.
    for (int attempt = 0; attempt < 8; ++attempt) {
        auto [scale_x, layout] = fit(left_edge, right_edge);
        coverage = render(scale_x, layout);
        int left = picture.width;
        int right = -1;
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                int total = 0;
                for (auto& ink : coverage)
                    total += ink[static_cast<std::size_t>(y * picture.width + x)];
                if (amount_of(total) > 0.0) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        if (left <= wanted_left && right >= wanted_right)
            break;
        if (left > wanted_left)
            left_edge -= 0.25;
        if (right < wanted_right)
            right_edge += 0.25;
    }

    // Where two inks meet in one pixel the stronger one takes the whole
    // coverage, so every pixel stays a blend of a single ink and the ground.
    for (std::size_t p = 0; p < picture.pixels.size(); ++p) {
        int total = 0;
        // Starts at ink 0 and changes only on strictly larger coverage, so ties keep the earlier
        // ink.
        std::size_t strongest = 0;
        for (std::size_t ink = 0; ink < inks.size(); ++ink) {
            total += coverage[ink][p];
            if (coverage[ink][p] > coverage[strongest][p])
                strongest = ink;
        }
        double amount = amount_of(total);
        if (amount <= 0.0)
            continue;
        // The current pixel is the ground, so anything painted beforehand, such as the logo's
        // rectangles, is blended with rather than replaced.
        std::uint32_t ground = picture.pixels[p];
        std::uint32_t ink = inks[strongest];
        picture.pixels[p] = platform::argb(blend_channel(platform::red_of(ground), platform::red_of(ink), amount),
            blend_channel(platform::green_of(ground), platform::green_of(ink), amount),
            blend_channel(platform::blue_of(ground), platform::blue_of(ink), amount));
    }
    return true;
}

}
