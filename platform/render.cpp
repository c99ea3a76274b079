/*
 * Draws into a Framebuffer of 0x00RRGGBB pixels: fills, outlines, images with alpha, scaled
 * images, lines and whole screens. Each primitive clips to target.bounds(), through intersect or
 * contains, before writing to a row. draw_screen clears to the background and then draws visible
 * controls from last stored to first, so the first stored control ends up on top. draw_control
 * picks the primitive by ControlKind.
 */
#include "platform/render.h"

#include "platform/screen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace platform {

namespace {

std::uint32_t blend(std::uint32_t under, std::uint32_t over, std::uint32_t alpha)
{
    auto mix = [&](int shift) {
        std::uint32_t a = (under >> shift) & 0xFF, b = (over >> shift) & 0xFF;
        // Rounds to the nearest value. For example, with under 0, over 255 and alpha 128, (0 +
        // 32640 + 127) / 255 gives 128. Each channel stays within 0..255, and the top byte of the
        // result is 0.
        return ((a * (255 - alpha) + b * alpha + 127) / 255) << shift;
    };
    return mix(16) | mix(8) | mix(0);
}

void draw_control(const Framebuffer& target, const Control& control)
{
    switch (control.kind()) {
    case ControlKind::Label: {
        // The static_cast relies on kind() matching the control's actual class.
        const auto& label = static_cast<const Label&>(control);
        if (label.caption().empty())
            return;
        PixelRect box = label.pixel_rect();
        draw_text(target, box, label.font(), label.layout(), box.left, box.top, label.colour());
        return;
    }
    case ControlKind::Picture: {
        const auto& picture = static_cast<const Picture&>(control);
        if (!picture.image())
            return;
        // A stretched picture fills the control's pixel box; otherwise the image is drawn at its
        // own size from the control's top-left.
        if (picture.stretched())
            draw_image_stretched(target, *picture.image(), picture.pixel_rect());
        else
            draw_image(target, *picture.image(), to_pixel(picture.left()), to_pixel(picture.top()));
        return;
    }
    case ControlKind::Line: {
        const LineEnds& ends = static_cast<const Line&>(control).ends();
        draw_line(target, to_pixel(ends.x1), to_pixel(ends.y1), to_pixel(ends.x2), to_pixel(ends.y2), 0x000000);
        return;
    }
    // Timers are kept in the screen's timer list, not its controls, so this case never draws
    // anything.
    case ControlKind::Timer: // no control is one
        return;
    }
}

}

void fill_rect(const Framebuffer& target, const PixelRect& rect, std::uint32_t xrgb)
{
    PixelRect area = intersect(rect, target.bounds());
    for (int y = area.top; y < area.bottom; ++y)
        std::fill(target.row(y) + area.left, target.row(y) + area.right, xrgb);
}

void outline_rect(const Framebuffer& target, const PixelRect& r, std::uint32_t xrgb)
{
    // The four strips lie inside the rect, and the corners are written twice. For example, {10,
    // 10, 20, 15} draws rows 10 and 14 and columns 10 and 19.
    fill_rect(target, { r.left, r.top, r.right, r.top + 1 }, xrgb);
    fill_rect(target, { r.left, r.bottom - 1, r.right, r.bottom }, xrgb);
    fill_rect(target, { r.left, r.top, r.left + 1, r.bottom }, xrgb);
    fill_rect(target, { r.right - 1, r.top, r.right, r.bottom }, xrgb);
}

void draw_image(const Framebuffer& target, const Image& image, int x, int y)
{
    PixelRect area = intersect({ x, y, x + image.width, y + image.height }, target.bounds());
    for (int py = area.top; py < area.bottom; ++py) {
        std::uint32_t* row = target.row(py);
        // The source row is py - y because the image's top lies at y. The index is computed in
        // size_t so a large image does not overflow int.
        const std::uint32_t* source = &image.pixels[static_cast<std::size_t>(py - y) * static_cast<std::size_t>(image.width)];
        for (int px = area.left; px < area.right; ++px) {
            std::uint32_t pixel = source[px - x];
            std::uint32_t alpha = pixel >> 24;
            // An opaque pixel is copied with its alpha byte removed, alpha 0 leaves the target
            // pixel alone, and anything in between is blended.
            if (alpha == 0xFF)
                row[px] = pixel & 0xFFFFFF;
            else if (alpha != 0)
                row[px] = blend(row[px], pixel, alpha);
        }
    }
}

void draw_image_stretched(const Framebuffer& target, const Image& image, const PixelRect& dest)
{
    // A zero-sized destination would make scale a division by zero, and an empty image has nothing
    // to sample.
    if (dest.empty() || image.width <= 0 || image.height <= 0)
        return;
    PixelRect area = intersect(dest, target.bounds());
    if (area.empty())
        return;
    // Separable box filter: each destination pixel averages the source area it covers.
    struct Span {
        int first;
        std::vector<double> weights;
    };
    // One Span is built per destination pixel within the clipped range [begin, end), indexed by d
    // - begin.
    auto spans = [](int source, int destination, int begin, int end, int origin) {
        std::vector<Span> out;
        double scale = static_cast<double>(source) / destination;
        for (int d = begin; d < end; ++d) {
            double s0 = (d - origin) * scale, s1 = (d - origin + 1) * scale;
            Span span { static_cast<int>(std::floor(s0)), {} };
            // The s < source test keeps floating-point rounding at the last pixel from reading
            // past the image's edge.
            for (int s = span.first; s < source && s < s1; ++s) {
                double covered = std::min<double>(s + 1, s1) - std::max<double>(s, s0);
                // Weights are coverage divided by scale, so they sum to about 1. For source 4 and
                // destination 2, scale is 2, and pixel 0 takes sources 0 and 1 at 0.5 each. For
                // source 2 and destination 4, scale is 0.5, and pixel 1 covers source 0 from 0.5
                // to 1, giving weight 1.
                span.weights.push_back(covered / scale);
            }
            out.push_back(std::move(span));
        }
        return out;
    };
    std::vector<Span> columns = spans(image.width, dest.width(), area.left, area.right, dest.left);
    std::vector<Span> rows = spans(image.height, dest.height(), area.top, area.bottom, dest.top);
    for (int py = area.top; py < area.bottom; ++py) {
        const Span& row_span = rows[static_cast<std::size_t>(py - area.top)];
        std::uint32_t* out = target.row(py);
        for (int px = area.left; px < area.right; ++px) {
            const Span& column_span = columns[static_cast<std::size_t>(px - area.left)];
            double sum[4] = {};
            for (std::size_t j = 0; j < row_span.weights.size(); ++j) {
                for (std::size_t i = 0; i < column_span.weights.size(); ++i) {
                    double w = row_span.weights[j] * column_span.weights[i];
                    std::uint32_t p = image.at(column_span.first + static_cast<int>(i), row_span.first + static_cast<int>(j));
                    // Colours are weighted by alpha, so transparent source pixels do not tint the
                    // average. sum[3] collects the covered opacity.
                    double a = (p >> 24) / 255.0;
                    sum[0] += w * a * ((p >> 16) & 0xFF);
                    sum[1] += w * a * ((p >> 8) & 0xFF);
                    sum[2] += w * a * (p & 0xFF);
                    sum[3] += w * a;
                }
            }
            // If nothing opaque is covered, the target pixel is left as it is.
            if (sum[3] <= 0)
                continue;
            // Dividing by sum[3] undoes the alpha weighting, and the clamp absorbs rounding
            // outside 0..255.
            auto channel = [&](double v) { return static_cast<std::uint32_t>(std::clamp(std::lround(v / sum[3]), 0L, 255L)); };
            std::uint32_t colour = (channel(sum[0]) << 16) | (channel(sum[1]) << 8) | channel(sum[2]);
            auto alpha = static_cast<std::uint32_t>(std::lround(std::min(sum[3], 1.0) * 255));
            out[px] = alpha >= 255 ? colour : blend(out[px], colour, alpha);
        }
    }
}

void draw_line(const Framebuffer& target, int x1, int y1, int x2, int y2, std::uint32_t xrgb)
{
    PixelRect bounds = target.bounds();
    // Horizontal and vertical lines are the common case; they are drawn as clipped spans.
    if (y1 == y2) {
        // The span is half-open and leaves out the end point. For example, x1 = 10 and x2 = 5
        // gives columns 6 to 10. When both ends are equal the rect is empty, so nothing is drawn.
        fill_rect(target, { x1 <= x2 ? x1 : x2 + 1, y1, x1 <= x2 ? x2 : x1 + 1, y1 + 1 }, xrgb);
        return;
    }
    if (x1 == x2) {
        fill_rect(target, { x1, y1 <= y2 ? y1 : y2 + 1, x1 + 1, y1 <= y2 ? y2 : y1 + 1 }, xrgb);
        return;
    }
    int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
    int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
    int error = dx + dy;
    int x = x1, y = y1;
    // This is Bresenham stepping with an integer error term. The loop stops on reaching (x2, y2)
    // without plotting it, and each pixel is clipped on its own, so a line that runs off the
    // target still takes every step.
    while (x != x2 || y != y2) {
        if (bounds.contains(x, y))
            target.row(y)[x] = xrgb;
        int e2 = 2 * error;
        if (e2 >= dy) {
            error += dy;
            x += sx;
        }
        if (e2 <= dx) {
            error += dx;
            y += sy;
        }
    }
}

void draw_screen(const Framebuffer& target, const Screen& screen)
{
    fill_rect(target, target.bounds(), screen.background().xrgb());
    const auto& controls = screen.controls();
    // Reverse order draws controls[0] last, so it ends up on top; control_at gives it the click by
    // searching forward.
    for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
        if ((*it)->visible())
            draw_control(target, **it);
    }
}

}
