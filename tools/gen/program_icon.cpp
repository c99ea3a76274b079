// The program icon: a computer monitor seen slightly from the left, with a
// painter's palette in front of its right half. It is drawn from vector shapes
// at each size, with many samples per pixel for soft edges, and stored twice:
// in 32-bit colour with alpha, and quantised to 256 colours with a 1-bit mask.

#include "embedded/asset.h"
#include "tools/gen/registry.h"
#include "tools/imgwrite/imgwrite.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <numbers>
#include <vector>

namespace {

// The drawing is designed on a 48 x 48 grid; smaller sizes scale it down.
constexpr double k_design_size = 48.0;
// Samples per pixel along each axis.
constexpr int k_samples = 16;

struct Point {
    double x;
    double y;
};

struct Rgba {
    double r;
    double g;
    double b;
    double a = 1.0;
};

constexpr Rgba rgb(std::uint32_t hex, double alpha = 1.0)
{
    return { static_cast<double>((hex >> 16) & 0xFF) / 255.0, static_cast<double>((hex >> 8) & 0xFF) / 255.0,
        static_cast<double>(hex & 0xFF) / 255.0, alpha };
}

using Region = std::function<bool(Point)>;

struct Layer {
    Region region;
    Rgba colour;
};

bool inside_polygon(const std::vector<Point>& polygon, Point p)
{
    bool inside = false;
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Point& a = polygon[i];
        const Point& b = polygon[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

double distance_to_outline(const std::vector<Point>& polygon, Point p)
{
    double best = std::numeric_limits<double>::max();
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Point& a = polygon[j];
        const Point& b = polygon[i];
        double dx = b.x - a.x;
        double dy = b.y - a.y;
        double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
        best = std::min(best, std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy)));
    }
    return best;
}

struct Ellipse {
    Point centre;
    double rx;
    double ry;
    double angle_degrees = 0.0;

    // Inside the ellipse grown (or, for a negative amount, shrunk) by the given
    // distance. Growing the radii is not an exact offset curve, but at these
    // sizes the difference stays far below a pixel.
    bool contains(Point p, double grow = 0.0) const
    {
        double angle = angle_degrees * std::numbers::pi / 180.0;
        double c = std::cos(angle);
        double s = std::sin(angle);
        double dx = p.x - centre.x;
        double dy = p.y - centre.y;
        double u = (dx * c + dy * s) / (rx + grow);
        double v = (-dx * s + dy * c) / (ry + grow);
        return u * u + v * v <= 1.0;
    }
};

// A polygon filled with one colour and outlined, the outline centred on its edges.
void add_outlined(std::vector<Layer>& layers, std::vector<Point> polygon, Rgba fill, Rgba outline, double width)
{
    layers.push_back({ [polygon, width](Point p) { return inside_polygon(polygon, p) || distance_to_outline(polygon, p) <= width / 2; }, outline });
    layers.push_back({ [polygon, width](Point p) { return inside_polygon(polygon, p) && distance_to_outline(polygon, p) > width / 2; }, fill });
}

void add_outlined(std::vector<Layer>& layers, Ellipse ellipse, Rgba fill, Rgba outline, double width)
{
    layers.push_back({ [ellipse, width](Point p) { return ellipse.contains(p, width / 2); }, outline });
    layers.push_back({ [ellipse, width](Point p) { return ellipse.contains(p, -width / 2); }, fill });
}

// The colours of the drawing.
constexpr Rgba k_casing = rgb(0xC9C5E0);
constexpr Rgba k_casing_side = rgb(0x9D98C0);
constexpr Rgba k_casing_outline = rgb(0x4E4970);
constexpr Rgba k_bezel_shadow = rgb(0xA8A3C8);
constexpr Rgba k_screen = rgb(0x7FC4F2);
constexpr Rgba k_screen_outline = rgb(0x3B6F9E);
constexpr Rgba k_reflection = rgb(0xE2F3FF, 0.7);
constexpr Rgba k_foot = rgb(0xE6E4F2);
constexpr Rgba k_neck = rgb(0xB3AED2);
constexpr Rgba k_palette = rgb(0xFFFFFF);
constexpr Rgba k_palette_outline = rgb(0x5C5878);
constexpr std::array<Rgba, 5> k_paints = {
    rgb(0xFFD800), // yellow
    rgb(0xFF8A00), // orange
    rgb(0xE8141B), // red
    rgb(0x1EAA2E), // green
    rgb(0x1F4FE0), // blue
};

struct Drawing {
    double design_size; // the drawing spans 0 to design_size on both axes
    std::vector<Layer> layers; // from the bottom up
};

// The full drawing, on a 48-unit grid, for the 48 and 32 pixel images.
Drawing detailed_icon(int size)
{
    // Outlines are about one pixel wide at every size.
    const double line = 1.1 * k_design_size / size;
    std::vector<Layer> layers;

    // The foot and its neck, behind the casing.
    add_outlined(layers, Ellipse { { 25.0, 41.5 }, 14.0, 4.2 }, k_foot, k_casing_outline, line);
    add_outlined(layers, std::vector<Point> { { 20.5, 32.0 }, { 30.5, 31.5 }, { 31.5, 40.5 }, { 19.5, 41.0 } }, k_neck, k_casing_outline, line);

    // The casing: since it is seen from the left, its left side shows, and
    // its far right edge is shorter than its near left edge.
    add_outlined(layers, std::vector<Point> { { 3.5, 6.5 }, { 9.0, 3.0 }, { 9.0, 36.0 }, { 3.5, 32.0 } }, k_casing_side, k_casing_outline, line);
    add_outlined(layers, std::vector<Point> { { 9.0, 3.0 }, { 45.0, 6.0 }, { 45.0, 33.0 }, { 9.0, 36.0 } }, k_casing, k_casing_outline, line);

    // The screen, with a shadowed bezel along its upper and left edges and a
    // paler reflection across its upper left.
    const std::vector<Point> bezel_shadow = { { 12.0, 6.0 }, { 41.0, 8.3 }, { 41.0, 9.8 }, { 13.5, 7.5 }, { 13.5, 31.5 }, { 12.0, 31.6 } };
    layers.push_back({ [bezel_shadow](Point p) { return inside_polygon(bezel_shadow, p); }, k_bezel_shadow });
    add_outlined(layers, std::vector<Point> { { 13.5, 7.5 }, { 41.0, 9.8 }, { 41.0, 29.2 }, { 13.5, 31.5 } }, k_screen, k_screen_outline, line);
    const std::vector<Point> reflection = { { 16.5, 10.8 }, { 30.0, 11.8 }, { 16.5, 25.0 } };
    layers.push_back({ [reflection](Point p) { return inside_polygon(reflection, p); }, k_reflection });

    // The painter's palette: an oval with a notch on its left, a thumb hole
    // beside the notch and five dabs of paint along its upper and right rim.
    const Ellipse board { { 34.0, 35.0 }, 13.0, 9.5, -12.0 };
    const Ellipse notch { { 22.5, 41.0 }, 3.6, 3.0 };
    const Ellipse hole { { 28.5, 39.0 }, 2.1, 1.8 };
    auto board_region = [board, notch, hole](Point p, double grow) {
        return board.contains(p, grow) && !notch.contains(p, -grow) && !hole.contains(p, -grow);
    };
    layers.push_back({ [board_region, line](Point p) { return board_region(p, line / 2); }, k_palette_outline });
    layers.push_back({ [board_region, line](Point p) { return board_region(p, -line / 2); }, k_palette });
    const std::array<Point, 5> dabs = { Point { 27.0, 31.0 }, { 32.5, 28.0 }, { 38.8, 27.6 }, { 42.6, 32.6 }, { 39.8, 38.8 } };
    for (std::size_t i = 0; i < dabs.size(); ++i)
        layers.push_back({ [dab = Ellipse { dabs[i], 2.6, 2.2 }](Point p) { return dab.contains(p); }, k_paints[i] });
    return { k_design_size, std::move(layers) };
}

// The 16 pixel drawing, on its own pixel grid: straight edges lie on pixel
// boundaries and every dab of paint is one whole pixel, so that the small
// image stays crisp. The side of the casing is one darker column, and the
// palette has no thumb hole.
Drawing simplified_icon()
{
    constexpr double line = 1.0;
    std::vector<Layer> layers;
    auto rectangle = [](double left, double top, double right, double bottom) {
        return std::vector<Point> { { left, top }, { right, top }, { right, bottom }, { left, bottom } };
    };
    auto fill = [&](std::vector<Point> polygon, Rgba colour) {
        layers.push_back({ [polygon](Point p) { return inside_polygon(polygon, p); }, colour });
    };

    add_outlined(layers, Ellipse { { 7.5, 13.8 }, 5.8, 1.9 }, k_foot, k_casing_outline, line);
    add_outlined(layers, rectangle(5.5, 10.0, 9.5, 13.0), k_neck, k_casing_outline, line);
    add_outlined(layers, rectangle(0.5, 0.5, 14.5, 10.5), k_casing, k_casing_outline, line);
    fill(rectangle(1.0, 1.0, 2.0, 10.0), k_casing_side);
    add_outlined(layers, rectangle(3.5, 2.5, 12.5, 8.5), k_screen, k_screen_outline, line);
    fill({ { 4.0, 3.0 }, { 8.0, 3.0 }, { 4.0, 7.0 } }, k_reflection);

    add_outlined(layers, Ellipse { { 11.6, 11.9 }, 4.3, 3.6, -10.0 }, k_palette, k_palette_outline, line);
    const std::array<Point, 5> dabs = { Point { 9.0, 11.0 }, { 10.0, 9.0 }, { 12.0, 9.0 }, { 14.0, 11.0 }, { 12.0, 13.0 } };
    for (std::size_t i = 0; i < dabs.size(); ++i)
        fill(rectangle(dabs[i].x, dabs[i].y, dabs[i].x + 1.0, dabs[i].y + 1.0), k_paints[i]);
    return { 16.0, std::move(layers) };
}

Rgba over(Rgba top, Rgba bottom)
{
    double a = top.a + bottom.a * (1.0 - top.a);
    if (a == 0.0)
        return { 0.0, 0.0, 0.0, 0.0 };
    auto channel = [&](double t, double b) { return (t * top.a + b * bottom.a * (1.0 - top.a)) / a; };
    return { channel(top.r, bottom.r), channel(top.g, bottom.g), channel(top.b, bottom.b), a };
}

std::uint8_t to_byte(double value)
{
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0));
}

platform::Image render(int size)
{
    const Drawing drawing = size <= 16 ? simplified_icon() : detailed_icon(size);
    const std::vector<Layer>& layers = drawing.layers;
    const double scale = drawing.design_size / size;
    platform::Image image = platform::Image::filled(size, size, 0);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Premultiplied sums, so that transparent samples add no colour.
            double r = 0.0, g = 0.0, b = 0.0, a = 0.0;
            for (int sy = 0; sy < k_samples; ++sy) {
                for (int sx = 0; sx < k_samples; ++sx) {
                    Point p { (x + (sx + 0.5) / k_samples) * scale, (y + (sy + 0.5) / k_samples) * scale };
                    Rgba sample { 0.0, 0.0, 0.0, 0.0 };
                    for (const Layer& layer : layers) {
                        if (layer.region(p))
                            sample = over(layer.colour, sample);
                    }
                    r += sample.r * sample.a;
                    g += sample.g * sample.a;
                    b += sample.b * sample.a;
                    a += sample.a;
                }
            }
            if (a > 0.0)
                image.at(x, y) = platform::argb(to_byte(r / a), to_byte(g / a), to_byte(b / a), to_byte(a / (k_samples * k_samples)));
        }
    }
    return image;
}

// The 256-colour image: opaque where the soft image is at least half opaque,
// in the soft image's colour; a median cut keeps the palette within 256
// entries. Entry 0 is black and every transparent pixel uses it, so that the
// mask shows the ground through unchanged.
imgwrite::IndexedImage quantise(const platform::Image& soft)
{
    constexpr std::size_t k_entries = 256;
    std::map<std::uint32_t, std::size_t> counts;
    for (std::uint32_t pixel : soft.pixels) {
        if (platform::alpha_of(pixel) >= 128)
            ++counts[pixel & 0xFFFFFF];
    }

    struct Box {
        std::vector<std::pair<std::uint32_t, std::size_t>> colours;
    };
    auto channel = [](std::uint32_t colour, int which) { return static_cast<int>((colour >> (16 - 8 * which)) & 0xFF); };
    auto widest = [&](const Box& box) {
        std::array<int, 3> low { 255, 255, 255 }, high { 0, 0, 0 };
        for (auto [colour, count] : box.colours) {
            for (int c = 0; c < 3; ++c) {
                low[static_cast<std::size_t>(c)] = std::min(low[static_cast<std::size_t>(c)], channel(colour, c));
                high[static_cast<std::size_t>(c)] = std::max(high[static_cast<std::size_t>(c)], channel(colour, c));
            }
        }
        int best = 0;
        for (int c = 1; c < 3; ++c) {
            if (high[static_cast<std::size_t>(c)] - low[static_cast<std::size_t>(c)] > high[static_cast<std::size_t>(best)] - low[static_cast<std::size_t>(best)])
                best = c;
        }
        return std::pair { best, high[static_cast<std::size_t>(best)] - low[static_cast<std::size_t>(best)] };
    };

    std::vector<Box> boxes(1);
    boxes[0].colours.assign(counts.begin(), counts.end());
    while (boxes.size() < k_entries - 1) {
        std::size_t split = boxes.size();
        int split_range = 0;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            int range = widest(boxes[i]).second;
            if (boxes[i].colours.size() > 1 && range > split_range) {
                split = i;
                split_range = range;
            }
        }
        if (split == boxes.size())
            break;
        int axis = widest(boxes[split]).first;
        auto& colours = boxes[split].colours;
        std::stable_sort(colours.begin(), colours.end(), [&](auto& l, auto& r) { return channel(l.first, axis) < channel(r.first, axis); });
        std::size_t total = 0;
        for (auto& entry : colours)
            total += entry.second;
        std::size_t running = 0, middle = 1;
        for (; middle < colours.size() - 1; ++middle) {
            running += colours[middle - 1].second;
            if (running * 2 >= total)
                break;
        }
        Box upper { { colours.begin() + static_cast<std::ptrdiff_t>(middle), colours.end() } };
        colours.resize(middle);
        boxes.push_back(std::move(upper));
    }

    imgwrite::IndexedImage indexed { .width = soft.width, .height = soft.height, .bits_per_pixel = 8,
        .palette = std::vector<std::uint32_t>(k_entries, 0), .indices = {}, .transparent = {} };
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (boxes[i].colours.empty())
            continue; // only when the picture has no opaque pixel at all
        double sums[3] = { 0.0, 0.0, 0.0 };
        double weight = 0.0;
        for (auto [colour, count] : boxes[i].colours) {
            for (int c = 0; c < 3; ++c)
                sums[c] += channel(colour, c) * static_cast<double>(count);
            weight += static_cast<double>(count);
        }
        std::uint32_t entry = 0;
        for (int c = 0; c < 3; ++c)
            entry = (entry << 8) | static_cast<std::uint32_t>(std::lround(sums[c] / weight));
        indexed.palette[i + 1] = entry;
    }

    for (std::uint32_t pixel : soft.pixels) {
        if (platform::alpha_of(pixel) < 128) {
            indexed.indices.push_back(0);
            indexed.transparent.push_back(1);
            continue;
        }
        std::size_t nearest = 1;
        int nearest_distance = std::numeric_limits<int>::max();
        for (std::size_t i = 1; i <= boxes.size(); ++i) {
            int distance = 0;
            for (int c = 0; c < 3; ++c) {
                int d = channel(pixel, c) - channel(indexed.palette[i], c);
                distance += d * d;
            }
            if (distance < nearest_distance) {
                nearest = i;
                nearest_distance = distance;
            }
        }
        indexed.indices.push_back(static_cast<std::uint8_t>(nearest));
        indexed.transparent.push_back(0);
    }
    return indexed;
}

const gen::Registrar k_registrar("program_icon", [] {
    const std::array<platform::Image, 3> soft = { render(48), render(32), render(16) };
    const std::array<imgwrite::IconFrame, 6> frames = {
        quantise(soft[0]), quantise(soft[1]), quantise(soft[2]),
        soft[0], soft[1], soft[2],
    };
    return std::vector<gen::OutputFile> {
        { asset::shell_lumetra_ico.path, imgwrite::encode_ico(frames) },
    };
});

}
