#include "platform/update.h"

#include "platform/framebuffer.h"

#include <algorithm>

namespace platform {

namespace {

// Beyond this many separate areas, drawing their bounding box costs less than keeping them apart.
constexpr std::size_t k_max_areas = 16;

bool overlap(const PixelRect& a, const PixelRect& b)
{
    return !intersect(a, b).empty();
}

bool contains(const PixelRect& outer, const PixelRect& inner)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right && inner.bottom <= outer.bottom;
}

// Adds rect to a list of rectangles that do not overlap, joining each one it
// overlaps into their bounding box (which may then overlap others in turn).
void add_joined(std::vector<PixelRect>& rects, PixelRect rect)
{
    for (bool joined = true; joined;) {
        joined = false;
        for (auto it = rects.begin(); it != rects.end(); ++it) {
            if (overlap(*it, rect)) {
                rect = bounding_box(*it, rect);
                rects.erase(it);
                joined = true;
                break;
            }
        }
    }
    rects.push_back(rect);
}

// What is left of rectangles that do not overlap once cut away, again as rectangles that do not overlap.
std::vector<PixelRect> cut_away(const std::vector<PixelRect>& rects, const PixelRect& cut)
{
    std::vector<PixelRect> left;
    for (const PixelRect& r : rects) {
        for (const PixelRect& rest : subtract(r, cut))
            left.push_back(rest);
    }
    return left;
}

}

PixelRect bounding_box(const PixelRect& a, const PixelRect& b)
{
    if (a.empty())
        return b;
    if (b.empty())
        return a;
    return { std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom) };
}

std::vector<PixelRect> subtract(const PixelRect& rect, const PixelRect& cut)
{
    PixelRect inner = intersect(rect, cut);
    if (inner.empty())
        return { rect };
    std::vector<PixelRect> out;
    auto keep = [&](const PixelRect& r) {
        if (!r.empty())
            out.push_back(r);
    };
    keep({ rect.left, rect.top, rect.right, inner.top });
    keep({ rect.left, inner.top, inner.left, inner.bottom });
    keep({ inner.right, inner.top, rect.right, inner.bottom });
    keep({ rect.left, inner.bottom, rect.right, rect.bottom });
    return out;
}

void Damage::add(const PixelRect& rect)
{
    if (rect.empty())
        return;
    PixelRect added = rect;
    for (bool joined = true; joined;) {
        joined = false;
        for (auto it = m_rects.begin(); it != m_rects.end(); ++it) {
            if (contains(*it, added))
                return;
            // Overlapping areas are joined where their bounding box is no larger than the two drawn apart.
            PixelRect box = bounding_box(*it, added);
            if (contains(added, *it) || (overlap(*it, added) && box.area() <= it->area() + added.area())) {
                added = box;
                m_rects.erase(it);
                joined = true;
                break;
            }
        }
    }
    // What is not joined keeps apart from the areas already held, so that no pixel is drawn twice.
    std::vector<PixelRect> pieces { added };
    for (const PixelRect& held : m_rects)
        pieces = cut_away(pieces, held);
    m_rects.insert(m_rects.end(), pieces.begin(), pieces.end());
    if (m_rects.size() > k_max_areas) {
        PixelRect all;
        for (const PixelRect& r : m_rects)
            all = bounding_box(all, r);
        m_rects.assign(1, all);
    }
}

void Damage::clip(Size display)
{
    PixelRect bounds { 0, 0, display.width, display.height };
    std::vector<PixelRect> kept;
    for (const PixelRect& r : m_rects) {
        if (PixelRect on = intersect(r, bounds); !on.empty())
            kept.push_back(on);
    }
    m_rects = std::move(kept);
}

Update plan_update(const Damage& damage, std::uint32_t background, const std::vector<PixelRect>& covering)
{
    Update update;
    for (const PixelRect& area : damage.rects()) {
        std::vector<PixelRect> drawn;
        for (const PixelRect& cover : covering) {
            if (PixelRect piece = intersect(area, cover); !piece.empty())
                add_joined(drawn, piece);
        }
        std::vector<PixelRect> plain { area };
        for (const PixelRect& piece : drawn)
            plain = cut_away(plain, piece);
        for (const PixelRect& r : plain)
            update.fills.push_back({ r, background });
        update.drawn.insert(update.drawn.end(), drawn.begin(), drawn.end());
    }
    return update;
}

}
