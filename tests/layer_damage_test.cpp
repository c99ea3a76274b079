// Only what changed is presented: the areas each kind of change damages, the
// plain areas that go as fills, and that an Expose draws only its own area.

#include "platform/render.h"
#include "tests/layer_scene.h"

#include <algorithm>
#include <optional>

namespace {

using namespace layer_testing;

// Sums areas without removing overlaps, so the total is the covered area only when no two
// rectangles overlap.
long long area_of(const std::vector<PixelRect>& rects)
{
    long long sum = 0;
    for (const PixelRect& r : rects)
        sum += r.area();
    return sum;
}

// Every rectangle the last frame presented, fills and drawn areas alike.
std::vector<PixelRect> presented_rects(const Update& update)
{
    // Drawn areas come first, then fills; callers only compare areas and coverage, so that order
    // is not relied on.
    std::vector<PixelRect> out = update.drawn;
    for (const Fill& fill : update.fills)
        out.push_back(fill.rect);
    return out;
}

// Whether the rectangles lie within bounds, none overlapping another, and cover all of it.
::testing::AssertionResult tile_exactly(const std::vector<PixelRect>& rects, const PixelRect& bounds)
{
    for (std::size_t i = 0; i < rects.size(); ++i) {
        if (intersect(rects[i], bounds) != rects[i])
            return ::testing::AssertionFailure() << "rectangle " << i << " reaches outside the area";
        for (std::size_t j = i + 1; j < rects.size(); ++j) {
            if (!intersect(rects[i], rects[j]).empty())
                return ::testing::AssertionFailure() << "rectangles " << i << " and " << j << " overlap";
        }
    }
    // Inside bounds and with no overlaps, equal total area leaves no pixel of bounds uncovered;
    // for the display that is 800 * 600 = 480000.
    if (area_of(rects) != bounds.area())
        return ::testing::AssertionFailure() << "they cover " << area_of(rects) << " pixels of " << bounds.area();
    return ::testing::AssertionSuccess();
}

class LayerPresenting : public LayerTest {
protected:
    // A label, a picture and a line apart from each other on a white screen.
    Scene<0>& open_scene()
    {
        // Boxes are in twips at 15 a pixel: the label becomes 100..300 by 100..130, the picture
        // starts at 400, 100 with m_red's 40 x 30 size, and the line runs 100..500 on row 400.
        return open({
            { .id = { "Label1", ControlKind::Label }, .box = { 1500, 1500, 3000, 450 }, .caption = "Vlevo" },
            { .id = { "Image1", ControlKind::Picture }, .box = { 6000, 1500, 0, 0 }, .picture = &m_red },
            { .id = { "Line1", ControlKind::Line }, .ends = { 1500, 6000, 7500, 6000 } },
        });
    }
    int frames() const { return const_cast<LayerPresenting*>(this)->backend().presented(); }
    const Update& last() { return backend().last_update(); }

    Image m_red = solid(40, 30, k_red);
};

// The first frame covers the whole 800 x 600 display: the three controls as one drawn area each,
// the rest as white fills.
TEST_F(LayerPresenting, TheFirstFrameDrawsTheControlsAndFillsTheRest)
{
    open_scene();
    EXPECT_EQ(frames(), 1);
    EXPECT_TRUE(tile_exactly(presented_rects(last()), { 0, 0, 800, 600 }));
    EXPECT_EQ(last().drawn.size(), 3u);
    for (const Fill& fill : last().fills)
        EXPECT_EQ(fill.xrgb, k_white);
}

TEST_F(LayerPresenting, EachChangeOfAControlPresentsOnlyWhatItCoveredBeforeAndAfter)
{
    struct Case {
        const char* name;
        std::function<void(Scene<0>&)> change;
        std::vector<PixelRect> expected; // drawn or filled, in any order
    };
    const PixelRect label { 100, 100, 300, 130 };
    const PixelRect picture { 400, 100, 440, 130 };
    // A top of 6000 twips puts the picture at 400..440 by 400..430, apart from its old place, so
    // both areas are expected; a left of 6150 puts it at 410..450, overlapping the old 400..440,
    // so one 50 x 30 area is.
    const std::vector<Case> cases {
        { "a recaption", [](Scene<0>& s) { (void)s.label_named("Label1").set_caption("Vpravo"); }, { label } },
        { "a hidden label", [](Scene<0>& s) { (void)s.at("Label1").set_visible(false); }, { label } },
        { "a hidden line", [](Scene<0>& s) { (void)s.at("Line1").set_visible(false); }, { { 100, 400, 501, 401 } } },
        { "a picture moved apart", [](Scene<0>& s) { (void)s.at("Image1").set_top(6000); }, { picture, { 400, 400, 440, 430 } } },
        { "a picture moved a little", [](Scene<0>& s) { (void)s.at("Image1").set_left(6150); }, { { 400, 100, 450, 130 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case opens its own scene and closes and renders it at the end, so no damage from
        // one case reaches the frames counted in the next.
        auto& scene = open_scene();
        int before = frames();
        c.change(scene);
        desktop().render_if_needed();
        EXPECT_EQ(frames(), before + 1);
        std::vector<PixelRect> shown = presented_rects(last());
        PixelRect box;
        for (const PixelRect& r : shown)
            box = bounding_box(box, r);
        // Equal total area and full coverage of each expected rectangle together leave no room for
        // presented pixels beyond the expected ones, in whatever order they come, as long as the
        // presented rectangles do not overlap.
        EXPECT_EQ(area_of(shown), area_of(c.expected));
        for (const PixelRect& expected : c.expected) {
            long long covered = 0;
            for (const PixelRect& r : shown)
                covered += intersect(r, expected).area();
            EXPECT_EQ(covered, expected.area());
        }
        scene.close();
        desktop().render_if_needed();
    }
}

// Each step leaves the layer's pixels unchanged: the label is already visible and the picture
// already at left 6000, and the pointer change and mouse move must present nothing either.
TEST_F(LayerPresenting, APointerChangeOrASettingToWhatItWasPresentsNothing)
{
    auto& scene = open_scene();
    int before = frames();
    scene.set_pointer(Pointer::Custom);
    (void)scene.at("Label1").set_visible(true);
    (void)scene.at("Image1").set_left(6000);
    driver().mouse_move(5, 5);
    desktop().render_if_needed();
    EXPECT_EQ(frames(), before);
}

// The whole display is damaged: the frame still tiles 800 x 600, each control is drawn once, and
// every fill has the new colour.
TEST_F(LayerPresenting, ABackgroundColourIsOneFillOfTheBareScreenAndDrawsEachControlOnce)
{
    auto& scene = open_scene();
    scene.set_background(colours::black);
    desktop().render_if_needed();
    EXPECT_TRUE(tile_exactly(presented_rects(last()), { 0, 0, 800, 600 }));
    EXPECT_EQ(last().drawn.size(), 3u);
    for (const Fill& fill : last().fills)
        EXPECT_EQ(fill.xrgb, k_black);
}

TEST_F(LayerPresenting, ControlsOfAScreenBeneathTheTopOneDamageNothing)
{
    auto& below = open_scene();
    // With an empty screen opened above, the caption, position and background changes to the one
    // beneath must present no frame.
    open<1>({});
    int before = frames();
    (void)below.label_named("Label1").set_caption("Jinde");
    (void)below.at("Image1").set_top(3000);
    below.set_background(colours::blue);
    desktop().render_if_needed();
    EXPECT_EQ(frames(), before);
}

TEST_F(LayerPresenting, AnExposeDrawsOnlyItsOwnAreaFromWhatTheLayerHolds)
{
    open_scene();
    // Spoil the frame where the label and the bare screen meet, as a window above would.
    const PixelRect exposed { 250, 90, 350, 200 };
    // With the frame painted blue, any pixel the expose did not present stays blue.
    fill_rect(backend().frame(), { 0, 0, 800, 600 }, k_blue);
    Event event { Event::Type::Exposed };
    event.area = exposed;
    desktop().dispatch(event);
    desktop().render_if_needed();
    EXPECT_TRUE(tile_exactly(presented_rects(last()), exposed));
    EXPECT_EQ(last().drawn, std::vector<PixelRect> { intersect(exposed, { 100, 100, 300, 130 }) });
    EXPECT_TRUE(pixel_is(frame(), 260, 110, k_white));
    EXPECT_TRUE(pixel_is(frame(), 349, 199, k_white));
    // Columns 249 and 350 lie just outside the exposed 250..350, whose right edge is exclusive.
    EXPECT_TRUE(pixel_is(frame(), 249, 110, k_blue)) << "drawn beyond the exposed area";
    EXPECT_TRUE(pixel_is(frame(), 350, 110, k_blue)) << "drawn beyond the exposed area";
}

TEST_F(LayerPresenting, DraggingTheMessageBoxPresentsTheOldAndTheNewBoxOnly)
{
    // 600 twips make the picture 40 x 40 pixels at the corner, so the click at 5, 5 reaches its
    // handler, which opens the box.
    auto& scene = open({ { .id = { "Image1", ControlKind::Picture }, .box = { 0, 0, 600, 600 }, .picture = &m_red } });
    scene.set_background(colours::green);
    scene.at("Image1").on_click = [&] { desktop().message_box("Pohybujte oknem.", "Ostrost"); };
    auto box = [&] { return desktop().open_message_box()->rect(); };
    PixelRect opened;
    std::optional<Update> moved;
    int waits = 0;
    // Each time the box's loop runs out of input: first the drag, then Enter once the drag is shown.
    backend().set_idle_hook([&] {
        // The first wait follows the box's opening, so the last update must be the box's own
        // rectangle alone, without fills.
        if (++waits == 1) {
            opened = box();
            EXPECT_EQ(last().drawn, std::vector<PixelRect> { box() }) << "opening the box drew more than the box";
            EXPECT_TRUE(last().fills.empty());
            // Far enough that the box half way and at the end overlap only in part.
            int x = box().left + 30, y = box().top + 5;
            queue_drag(x, y, x - 300, y - 200);
        } else if (waits == 2) {
            // Copied, as the frame that closing the box presents becomes the last update.
            moved = last();
            queue({ Event::Type::KeyDown, 0, 0, Key::Enter });
        }
    });
    // The whole exchange runs within this click; moved stays empty if the second wait never came.
    driver().click_at(5, 5);
    ASSERT_TRUE(moved.has_value());
    // The drag went there in two moves; the last one showed the box half way and the box at its end.
    PixelRect half_way { opened.left - 150, opened.top - 100, opened.right - 150, opened.bottom - 100 };
    PixelRect end { opened.left - 300, opened.top - 200, opened.right - 300, opened.bottom - 200 };
    // The box's new place is drawn, its old place outside that is filled with the background.
    EXPECT_TRUE(tile_exactly(moved->drawn, end));
    std::vector<PixelRect> filled;
    for (const Fill& fill : moved->fills) {
        EXPECT_EQ(fill.xrgb, k_green);
        EXPECT_TRUE(intersect(fill.rect, half_way) == fill.rect && intersect(fill.rect, end).empty()) << "filled beyond the old box";
        filled.push_back(fill.rect);
    }
    // The fills must add up to the half-way box less its overlap with the end box, so no part of
    // the old place is missed.
    EXPECT_EQ(area_of(filled), half_way.area() - intersect(half_way, end).area());
}

TEST_F(LayerPresenting, ClosingTheMessageBoxPresentsWhereItWas)
{
    auto& scene = open({ { .id = { "Image1", ControlKind::Picture }, .box = { 0, 0, 600, 600 }, .picture = &m_red } });
    PixelRect where;
    scene.at("Image1").on_click = [&] {
        desktop().message_box("Pohybujte oknem.", "Ostrost");
    };
    while_box_open({ [&] {
        where = desktop().open_message_box()->rect();
        backend().queue({ Event::Type::KeyDown, 0, 0, Key::Enter });
    } });
    driver().click_at(5, 5);
    ASSERT_EQ(desktop().open_message_box(), nullptr);
    // The frame after closing must cover the box's old rectangle exactly and nothing else.
    EXPECT_TRUE(tile_exactly(presented_rects(last()), where));
}

TEST(DamagedAreas, OverlappingAreasJoinWhenThatAddsLittleAndStayApartOtherwise)
{
    platform::Damage damage;
    damage.add({ 0, 0, 100, 100 });
    damage.add({ 10, 10, 50, 50 }); // within the first
    EXPECT_EQ(damage.rects(), (std::vector<PixelRect> { { 0, 0, 100, 100 } }));
    damage.add({ 5, 5, 105, 105 }); // the same box moved a little
    EXPECT_EQ(damage.rects(), (std::vector<PixelRect> { { 0, 0, 105, 105 } }));
    damage.add({ 100, 0, 110, 1000 }); // a thin strip: not joined, as their box would be five times larger
    // The square's 11025 pixels and the strip's 10000 share a 5 x 105 column, counted once: 20500
    // pixels, against 110000 for their bounding box.
    EXPECT_EQ(area_of(damage.rects()), 105 * 105 + 10 * 1000 - 5 * 105);
    EXPECT_TRUE(tile_exactly(damage.rects(), { 0, 0, 110, 1000 }) == false) << "joined into their box";
    for (std::size_t i = 0; i < damage.rects().size(); ++i) {
        for (std::size_t j = i + 1; j < damage.rects().size(); ++j)
            EXPECT_TRUE(intersect(damage.rects()[i], damage.rects()[j]).empty()) << "the areas overlap";
    }
    damage.add({ -50, -50, 2000, 2000 });
    EXPECT_EQ(damage.rects(), (std::vector<PixelRect> { { -50, -50, 2000, 2000 } }));
    damage.clip({ 800, 600 });
    EXPECT_EQ(damage.rects(), (std::vector<PixelRect> { { 0, 0, 800, 600 } }));
}

TEST(DamagedAreas, ManySmallAreasBecomeTheirBoundingBox)
{
    platform::Damage damage;
    // Forty 5 x 5 squares 20 pixels apart in one row; at most 16 rectangles may be kept.
    for (int i = 0; i < 40; ++i)
        damage.add({ i * 20, 0, i * 20 + 5, 5 });
    EXPECT_LE(damage.rects().size(), 16u);
    long long covered = 0;
    // Each square's area is measured against every kept rectangle; 1000 in all shows none was cut
    // when they were joined.
    for (int i = 0; i < 40; ++i) {
        for (const PixelRect& r : damage.rects())
            covered += intersect(r, { i * 20, 0, i * 20 + 5, 5 }).area();
    }
    EXPECT_EQ(covered, 40 * 25) << "an area was lost when they were joined";
}

TEST(DamagedAreas, PlanningFillsWhatNoCoveringTouchesAndDrawsTheRest)
{
    platform::Damage damage;
    damage.add({ 0, 0, 100, 100 });
    // Two overlapping controls become one drawn area; one outside the damage is left alone.
    Update update = plan_update(damage, 0x123456, { { 10, 10, 40, 40 }, { 30, 30, 60, 50 }, { 200, 200, 300, 300 } });
    EXPECT_EQ(update.drawn, (std::vector<PixelRect> { { 10, 10, 60, 50 } }));
    std::vector<PixelRect> all = presented_rects(update);
    EXPECT_TRUE(tile_exactly(all, { 0, 0, 100, 100 }));
    for (const Fill& fill : update.fills)
        EXPECT_EQ(fill.xrgb, 0x123456u);
}

}
