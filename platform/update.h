#pragma once

// What one change asks of the display: the damaged areas the layer collects
// as screens and controls change, and the update a back end shows for them,
// in which plain areas are filled on the display side and only the rest is
// drawn pixel by pixel.

#include "platform/units.h"

#include <cstdint>
#include <vector>

namespace platform {

// The areas of the display that no longer show what the layer holds, none
// overlapping another. An area that overlaps one already held is joined with
// it where their bounding box adds little, and otherwise only its part outside
// is kept; beyond a few areas they become their bounding box.
class Damage {
public:
    void add(const PixelRect& rect);
    void add_all(Size display) { add({ 0, 0, display.width, display.height }); }
    // Keeps only what lies on the display.
    void clip(Size display);
    void clear() { m_rects.clear(); }
    bool empty() const { return m_rects.empty(); }
    const std::vector<PixelRect>& rects() const { return m_rects; }

private:
    std::vector<PixelRect> m_rects;
};

// A plain area in one colour (0x00RRGGBB).
struct Fill {
    PixelRect rect;
    std::uint32_t xrgb = 0;
    bool operator==(const Fill&) const = default;
};

// One change as the back end shows it: first the fills, then each drawn area,
// whose every pixel the layer draws (background and every control over it).
struct Update {
    std::vector<Fill> fills;
    std::vector<PixelRect> drawn;
    bool empty() const { return fills.empty() && drawn.empty(); }
};

// Splits the damaged areas into plain fills of the background and the areas
// that the covering rectangles (controls, the message box) touch.
Update plan_update(const Damage& damage, std::uint32_t background, const std::vector<PixelRect>& covering);

// What is left of rect once cut away, as rectangles that do not overlap.
std::vector<PixelRect> subtract(const PixelRect& rect, const PixelRect& cut);

PixelRect bounding_box(const PixelRect& a, const PixelRect& b);

}
