// A long seeded random walk over the whole program, and many open/close
// cycles, checking after every event what a user could see: the screens that
// are open, the pointer, and the frame.

#include "tests/support/harness.h"

#include "screens/colour/Barvy.h"
#include "screens/colour/Pixely.h"
#include "screens/colour/Zdroj.h"
#include "screens/pattern/Geometrie.h"
#include "screens/pattern/Konvergence.h"
#include "screens/pattern/Ostrost.h"
#include "screens/pattern/Zkresleni.h"

#include <malloc.h>

#include <cmath>
#include <optional>
#include <random>

using namespace platform;
using namespace testing_support;

namespace {

// The colours a screen of the program can have as its background.
bool is_program_background(Colour colour)
{
    for (Colour known : { colours::white, colours::black, colours::blue, colours::green, colours::red }) {
        if (colour == known)
            return true;
    }
    return false;
}

// The frame shows the top screen as it stands: where no visible control of it
// lies, its background, and that one of the program's colours. Only the
// corners and the middle are looked at, on every event.
::testing::AssertionResult background_shows(const Program& program, const Screen& top)
{
    if (!is_program_background(top.background()))
        return ::testing::AssertionFailure() << top.name() << " has a background the program never sets";
    Size display = const_cast<Program&>(program).desktop().display_size();
    const std::pair<int, int> places[] = { { 0, 0 }, { display.width - 1, 0 }, { 0, display.height - 1 }, { display.width - 1, display.height - 1 }, { display.width / 2, display.height / 2 } };
    for (auto [x, y] : places) {
        bool covered = false;
        for (const auto& control : top.controls())
            covered = covered || (control->visible() && control->pixel_rect().contains(x, y));
        if (covered)
            continue;
        if (auto result = pixel_is(program, x, y, top.background().xrgb()); !result)
            return result << " on " << top.name();
    }
    return ::testing::AssertionSuccess();
}

// Whether the frame, built up from only what each change presented, equals
// the whole display drawn afresh from what the layer holds now.
::testing::AssertionResult frame_equals_a_full_redraw(Program& program)
{
    if (!program.desktop().pending_damage().empty())
        return ::testing::AssertionSuccess(); // a change not yet presented
    Size display = program.desktop().display_size();
    Framebuffer frame = program.backend().frame();
    if (frame.width != display.width || frame.height != display.height)
        return ::testing::AssertionFailure() << "the frame does not match the display";
    std::vector<std::uint32_t> fresh(static_cast<std::size_t>(display.width) * static_cast<std::size_t>(display.height));
    program.desktop().paint({ fresh.data(), display.width, display.height, display.width, 0, 0 });
    for (int y = 0; y < display.height; ++y) {
        for (int x = 0; x < display.width; ++x) {
            std::uint32_t drawn = fresh[static_cast<std::size_t>(y) * static_cast<std::size_t>(display.width) + static_cast<std::size_t>(x)];
            if (frame.pixel(x, y) != drawn)
                return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") of the " << display.width << " x " << display.height << " frame is " << std::hex << frame.pixel(x, y) << ", drawn afresh " << drawn;
        }
    }
    return ::testing::AssertionSuccess();
}

class Walk {
public:
    // With compare_frames, after every event the presented frame must equal a full redraw.
    explicit Walk(std::uint32_t seed, bool compare_frames = false)
        : m_random(seed)
        , m_compare_frames(compare_frames)
    {
        restart();
    }

    void run(int events)
    {
        while (m_events < events && !::testing::Test::HasFailure()) {
            step();
            check();
        }
    }

    int restarts() const { return m_restarts; }

private:
    void restart()
    {
        m_program.reset();
        m_program = std::make_unique<Program>(random_size());
        m_program->backend().set_idle_hook([this] {
            if (m_compare_frames) {
                EXPECT_TRUE(frame_equals_a_full_redraw(*m_program)) << "inside the message box, after event " << m_events;
            }
            // Inside the modal box the walk goes on, event by event, until the box is dismissed.
            if (m_events < m_limit_inside_box)
                queue_random_event();
        });
        ++m_restarts;
    }

    Size random_size()
    {
        // Sizes spread evenly on a log scale, so that tiny and huge displays both turn up.
        std::uniform_real_distribution<double> w(0, std::log(7680.0)), h(0, std::log(4320.0));
        return { static_cast<int>(std::lround(std::exp(w(m_random)))), static_cast<int>(std::lround(std::exp(h(m_random)))) };
    }

    std::optional<Event> random_event()
    {
        Size display = m_program->desktop().display_size();
        std::uniform_int_distribution<int> kind(0, 99);
        int k = kind(m_random);
        auto point = [&] {
            // Mostly on the display, sometimes beside it.
            std::uniform_int_distribution<int> x(-20, display.width + 20), y(-20, display.height + 20);
            return std::make_pair(x(m_random), y(m_random));
        };
        if (k < 3)
            return Event { Event::Type::DisplayResized };
        if (k < 4)
            return Event { Event::Type::CloseCommand };
        if (k < 6)
            return Event { Event::Type::KeyDown, 0, 0, Key::Enter };
        if (k < 20) {
            auto [x, y] = point();
            return Event { Event::Type::MouseMove, x, y };
        }
        if (k < 30)
            return std::nullopt; // nothing happens but time passing
        auto [x, y] = point();
        return Event { Event::Type::MouseDown, x, y };
    }

    // A click on a control of the top screen is likelier to move a test on than a random point.
    Event aimed_click()
    {
        Screen* top = m_program->top();
        std::vector<Control*> visible;
        for (const auto& c : top->controls()) {
            if (c->visible() && c->kind() != ControlKind::Line)
                visible.push_back(c.get());
        }
        if (visible.empty())
            return { Event::Type::MouseDown, 1, 1 };
        std::uniform_int_distribution<std::size_t> pick(0, visible.size() - 1);
        auto [x, y] = Program::centre_of(*visible[pick(m_random)]);
        return { Event::Type::MouseDown, x, y };
    }

    void queue_random_event()
    {
        ++m_events;
        std::optional<Event> next = random_event();
        if (!next)
            return;
        Event e = *next;
        if (e.type == Event::Type::DisplayResized) {
            Size size = random_size();
            m_program->backend().set_display(size);
            e.x = size.width;
            e.y = size.height;
        }
        m_program->backend().queue(e);
        if (e.type == Event::Type::MouseDown)
            m_program->backend().queue({ Event::Type::MouseUp, e.x, e.y });
    }

    void step()
    {
        ++m_events;
        std::uniform_int_distribution<int> kind(0, 99);
        int k = kind(m_random);
        Program& p = *m_program;
        if (k < 3) {
            p.resize(random_size().width, random_size().height);
        } else if (k < 4) {
            p.driver().close_command();
        } else if (k < 35) {
            Event e = aimed_click();
            p.click_at(e.x, e.y);
        } else if (k < 60) {
            std::optional<Event> e = random_event();
            if (e && e->type == Event::Type::MouseDown)
                p.click_at(e->x, e->y);
            else if (e && e->type == Event::Type::KeyDown)
                p.driver().press(Key::Enter);
            else if (e && e->type == Event::Type::MouseMove)
                p.driver().mouse_move(e->x, e->y);
        } else {
            std::uniform_int_distribution<int> ms(1, 4000);
            p.advance(Milliseconds(ms(m_random)));
        }
        m_limit_inside_box = m_events + 50;
    }

    void check()
    {
        Program& p = *m_program;
        if (p.backend().ended()) {
            // The quit picture or the close command on the menu: start again.
            restart();
            return;
        }
        std::vector<Screen*> open = p.desktop().open_screens();
        ASSERT_FALSE(open.empty()) << "no screen is open after event " << m_events;
        ASSERT_NE(dynamic_cast<Menu*>(open.front()), nullptr) << "the menu is not at the bottom after event " << m_events;
        ASSERT_LE(open.size(), 2u) << "more than one test is open after event " << m_events;
        ASSERT_EQ(p.desktop().open_message_box(), nullptr) << "a message box outlived its handler";
        Framebuffer frame = p.backend().frame();
        Size display = p.desktop().display_size();
        ASSERT_TRUE(frame.width == display.width && frame.height == display.height) << "the frame does not match the display after event " << m_events;
        ASSERT_EQ(p.backend().pointer(), p.desktop().current_pointer()) << "the display shows another pointer after event " << m_events;
        ASSERT_TRUE(background_shows(p, *open.back())) << "after event " << m_events;
        if (m_compare_frames) {
            ASSERT_TRUE(frame_equals_a_full_redraw(p)) << "after event " << m_events;
        }
    }

    std::mt19937 m_random;
    std::unique_ptr<Program> m_program;
    int m_events = 0;
    int m_limit_inside_box = 0;
    int m_restarts = -1;
    bool m_compare_frames;
};

std::size_t heap_in_use()
{
#if defined(_WIN32)
    _HEAPINFO entry {};
    std::size_t used = 0;
    while (_heapwalk(&entry) == _HEAPOK) {
        if (entry._useflag == _USEDENTRY)
            used += entry._size;
    }
    return used;
#else
    malloc_trim(0);
    return mallinfo2().uordblks;
#endif
}


}

TEST(Robustness, RandomWalkOverTheWholeProgramKeepsEveryInvariant)
{
    Walk walk(20261212);
    walk.run(100000);
    RecordProperty("restarts", walk.restarts());
}

TEST(Robustness, PresentingOnlyWhatChangedBuildsTheSameFrameAsAFullRedraw)
{
    Walk walk(20261213, true);
    walk.run(4000);
    RecordProperty("restarts", walk.restarts());
}

TEST(Robustness, OpeningAndClosingEveryScreenAThousandTimesDoesNotGrowTheHeap)
{
    Program program({ 1024, 768 });
    auto cycle = [&] {
        for (int screen = 0; screen < 7; ++screen) {
            Menu& menu = program.menu();
            Desktop& desktop = program.desktop();
            switch (screen) {
            case 0: desktop.show<Barvy>(&menu); break;
            case 1: desktop.show<Zdroj>(&menu); break;
            case 2: desktop.show<Pixely>(&menu); break;
            case 3: desktop.show<Geometrie>(&menu); break;
            case 4: desktop.show<Konvergence>(&menu); break;
            case 5: desktop.show<Ostrost>(&menu); break;
            case 6: desktop.show<Zkreslení>(&menu); break;
            }
            program.desktop().render_if_needed();
            // The close command ends a test as its own end does.
            program.driver().close_command();
            ASSERT_EQ(program.desktop().open_screens().size(), 1u);
        }
    };
    for (int i = 0; i < 20; ++i)
        cycle();
    std::size_t before = heap_in_use();
    for (int i = 0; i < 1000; ++i)
        cycle();
    std::size_t after = heap_in_use();
    EXPECT_LE(after, before + 64 * 1024) << "the heap grew from " << before << " to " << after << " bytes";
}
