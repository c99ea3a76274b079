#include "tools/gen/menu_photo.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

namespace gen::menu {

namespace {

constexpr int k_width = 316;
constexpr int k_height = 454;
// Each pixel is the mean of a 4 x 4 grid of samples, which gives every edge
// seventeen steps of smoothing.
constexpr int k_samples = 4;

struct Point {
    double x = 0.0;
    double y = 0.0;
};

Point lerp(Point a, Point b, double t) { return { a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t }; }

struct Rgba {
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;
    double a = 1.0;
};

Rgba mix(Rgba a, Rgba b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return { a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t };
}

using Paint = std::function<Rgba(Point)>;

Paint solid(Rgba colour)
{
    return [colour](Point) { return colour; };
}

// A colour that changes along the line from one point to another and stays
// constant beyond either end.
Paint linear(Point from, Point to, Rgba start, Rgba end)
{
    double dx = to.x - from.x;
    double dy = to.y - from.y;
    double length_squared = dx * dx + dy * dy;
    return [=](Point p) { return mix(start, end, ((p.x - from.x) * dx + (p.y - from.y) * dy) / length_squared); };
}

// A plane of the picture seen in perspective, addressed by u across and v
// down from its top-left corner; interpolating the four corners is close
// enough to a true projection for the small turn of the monitor.
struct Face {
    Point top_left;
    Point top_right;
    Point bottom_right;
    Point bottom_left;

    Point at(double u, double v) const { return lerp(lerp(top_left, top_right, u), lerp(bottom_left, bottom_right, u), v); }

    std::vector<Point> rectangle(double u0, double v0, double u1, double v1) const
    {
        return { at(u0, v0), at(u1, v0), at(u1, v1), at(u0, v1) };
    }
};

class Canvas {
public:
    Canvas()
        : m_samples(static_cast<std::size_t>(k_width * k_samples) * static_cast<std::size_t>(k_height * k_samples), Rgba { 1.0, 1.0, 1.0, 1.0 })
    {
    }

    // Fills a polygon (even-odd rule) in picture pixel coordinates, taking
    // every sample whose centre lies inside.
    void fill(const std::vector<Point>& polygon, const Paint& paint)
    {
        const int columns = k_width * k_samples;
        const int rows = k_height * k_samples;
        std::vector<double> crossings;
        for (int row = 0; row < rows; ++row) {
            double y = (row + 0.5) / k_samples;
            crossings.clear();
            for (std::size_t i = 0; i < polygon.size(); ++i) {
                Point a = polygon[i];
                Point b = polygon[(i + 1) % polygon.size()];
                if ((a.y <= y && b.y > y) || (b.y <= y && a.y > y))
                    crossings.push_back(a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x));
            }
            std::sort(crossings.begin(), crossings.end());
            for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
                int first = std::max(0, static_cast<int>(std::ceil(crossings[i] * k_samples - 0.5)));
                int last = std::min(columns - 1, static_cast<int>(std::ceil(crossings[i + 1] * k_samples - 0.5)) - 1);
                for (int column = first; column <= last; ++column) {
                    Point p { (column + 0.5) / k_samples, y };
                    Rgba colour = paint(p);
                    Rgba& sample = m_samples[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(column)];
                    sample = mix(sample, { colour.r, colour.g, colour.b, 1.0 }, colour.a);
                }
            }
        }
    }

    platform::Image resolve() const
    {
        platform::Image picture = platform::Image::filled(k_width, k_height, platform::argb(255, 255, 255));
        const std::size_t columns = static_cast<std::size_t>(k_width * k_samples);
        // Levels are kept to even steps, as a photograph reduced for a small
        // program would be; the ground stays pure white.
        auto channel = [](double sum) {
            long level = std::lround(std::clamp(sum / (k_samples * k_samples), 0.0, 1.0) * 127.5) * 2;
            return static_cast<std::uint8_t>(std::min(level, 255L));
        };
        for (int y = 0; y < k_height; ++y) {
            for (int x = 0; x < k_width; ++x) {
                double r = 0.0;
                double g = 0.0;
                double b = 0.0;
                for (int sy = 0; sy < k_samples; ++sy) {
                    for (int sx = 0; sx < k_samples; ++sx) {
                        const Rgba& s = m_samples[static_cast<std::size_t>(y * k_samples + sy) * columns + static_cast<std::size_t>(x * k_samples + sx)];
                        r += s.r;
                        g += s.g;
                        b += s.b;
                    }
                }
                picture.at(x, y) = platform::argb(channel(r), channel(g), channel(b));
            }
        }
        return picture;
    }

private:
    std::vector<Rgba> m_samples;
};

Rgba rgb(int r, int g, int b, double a = 1.0) { return { r / 255.0, g / 255.0, b / 255.0, a }; }

std::vector<Point> ellipse(Point centre, double radius_x, double radius_y, double from = 0.0, double to = 2.0 * std::numbers::pi)
{
    std::vector<Point> points;
    constexpr int k_steps = 256;
    for (int i = 0; i <= k_steps; ++i) {
        double angle = from + (to - from) * i / k_steps;
        points.push_back({ centre.x + radius_x * std::cos(angle), centre.y + radius_y * std::sin(angle) });
    }
    return points;
}

}

platform::Image draw_monitor_photo()
{
    Canvas canvas;

    // The monitor is turned a little to the left: its right edge is nearer
    // the camera and taller, and the right side of the case shows.
    const Face front { { 11.0, 31.0 }, { 288.0, 11.0 }, { 288.0, 338.0 }, { 11.0, 316.0 } };
    const Face side { { 288.0, 11.0 }, { 307.0, 19.0 }, { 307.0, 329.0 }, { 288.0, 338.0 } };

    // Stand: a flat oval base with a visible rim, and a short ribbed neck
    // that rises behind the panel.
    const Point base_centre { 162.0, 415.0 };
    canvas.fill(ellipse({ base_centre.x, base_centre.y + 4.0 }, 120.0, 22.0), linear({ 42.0, 0.0 }, { 282.0, 0.0 }, rgb(46, 50, 57), rgb(78, 84, 94)));
    canvas.fill(ellipse(base_centre, 120.0, 21.0), linear({ 0.0, 394.0 }, { 0.0, 436.0 }, rgb(150, 158, 170), rgb(92, 99, 110)));
    canvas.fill(ellipse({ base_centre.x + 4.0, base_centre.y - 3.0 }, 98.0, 14.0), linear({ 0.0, 401.0 }, { 0.0, 429.0 }, rgb(255, 255, 255, 0.18), rgb(255, 255, 255, 0.0)));

    const double neck_top = 320.0;
    const double neck_bottom = 414.0;
    const std::vector<Point> neck { { 138.0, neck_top }, { 188.0, neck_top }, { 192.0, neck_bottom }, { 134.0, neck_bottom } };
    canvas.fill(neck, linear({ 134.0, 0.0 }, { 192.0, 0.0 }, rgb(70, 76, 86), rgb(118, 126, 138)));
    for (int rib = 0; rib < 6; ++rib) {
        double t0 = (rib + 0.25) / 6.0;
        double t1 = (rib + 0.55) / 6.0;
        std::vector<Point> groove { lerp(neck[0], neck[1], t0), lerp(neck[0], neck[1], t1), lerp(neck[3], neck[2], t1), lerp(neck[3], neck[2], t0) };
        canvas.fill(groove, linear({ 0.0, neck_top }, { 0.0, neck_bottom }, rgb(40, 44, 51), rgb(58, 63, 72)));
    }
    // The neck's shadow where it meets the base.
    canvas.fill(ellipse({ 163.0, neck_bottom }, 36.0, 5.0), solid(rgb(30, 33, 38, 0.35)));

    // The case: its side, then the front bezel with its light top edge.
    canvas.fill({ side.top_left, side.top_right, side.bottom_right, side.bottom_left }, linear({ 288.0, 0.0 }, { 307.0, 0.0 }, rgb(104, 112, 124), rgb(58, 63, 71)));
    canvas.fill({ side.top_left, side.top_right, lerp(side.top_right, side.bottom_right, 0.02), lerp(side.top_left, side.bottom_left, 0.02) }, solid(rgb(170, 178, 190, 0.6)));
    canvas.fill(front.rectangle(0.0, 0.0, 1.0, 1.0), linear({ 40.0, 20.0 }, { 260.0, 340.0 }, rgb(126, 135, 148), rgb(84, 91, 102)));
    canvas.fill(front.rectangle(0.0, 0.0, 1.0, 0.008), solid(rgb(200, 206, 214, 0.7)));
    canvas.fill(front.rectangle(0.0, 0.992, 1.0, 1.0), solid(rgb(40, 44, 50, 0.6)));
    canvas.fill(front.rectangle(0.0, 0.0, 0.006, 1.0), solid(rgb(180, 188, 198, 0.45)));

    // The screen sits in a bevel that is dark above and lit below.
    canvas.fill(front.rectangle(0.052, 0.046, 0.948, 0.842), linear(front.at(0.5, 0.046), front.at(0.5, 0.842), rgb(48, 52, 60), rgb(150, 158, 170)));
    canvas.fill(front.rectangle(0.060, 0.056, 0.940, 0.832), linear(front.at(0.0, 0.0), front.at(1.0, 0.8), rgb(22, 25, 30), rgb(8, 9, 12)));

    // A faint reflection of a window crosses the glass from the upper left.
    std::vector<Point> reflection { front.at(0.060, 0.056), front.at(0.52, 0.056), front.at(0.16, 0.55), front.at(0.060, 0.62) };
    canvas.fill(reflection, linear(front.at(0.06, 0.06), front.at(0.34, 0.40), rgb(190, 200, 215, 0.13), rgb(190, 200, 215, 0.02)));
    std::vector<Point> glint { front.at(0.60, 0.056), front.at(0.68, 0.056), front.at(0.36, 0.832), front.at(0.30, 0.832) };
    canvas.fill(glint, linear(front.at(0.6, 0.06), front.at(0.3, 0.83), rgb(190, 200, 215, 0.06), rgb(190, 200, 215, 0.0)));

    // The seam between the front and the side, and a small silver name
    // plate in the middle of the lower bezel.
    canvas.fill({ front.top_right, { front.top_right.x + 0.8, front.top_right.y + 0.4 }, { front.bottom_right.x + 0.8, front.bottom_right.y - 0.4 }, front.bottom_right }, solid(rgb(44, 48, 55, 0.7)));
    canvas.fill(front.rectangle(0.45, 0.91, 0.52, 0.935), linear(front.at(0.45, 0.91), front.at(0.52, 0.935), rgb(172, 179, 189), rgb(118, 125, 136)));

    // Six small buttons along the lower bezel, towards the right.
    for (int button = 0; button < 6; ++button) {
        double u = 0.63 + button * 0.055;
        Point centre = front.at(u, 0.925);
        canvas.fill(ellipse({ centre.x + 0.4, centre.y + 0.6 }, 4.6, 3.0), solid(rgb(52, 56, 64)));
        canvas.fill(ellipse(centre, 4.2, 2.6), linear({ 0.0, centre.y - 2.6 }, { 0.0, centre.y + 2.6 }, rgb(168, 176, 188), rgb(96, 103, 114)));
    }
    // A power light beside the buttons.
    Point light = front.at(0.58, 0.925);
    canvas.fill(ellipse(light, 1.6, 1.3), solid(rgb(60, 200, 90)));

    return canvas.resolve();
}

}
