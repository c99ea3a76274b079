/*
 * Builds the start screen from a fixed design table of twelve controls placed in twips on a 12000
 * by 9000 twip screen. It then wires the seven test entries, the quit picture and the logo to
 * their actions through the desktop. The window icon is derived once from the program's icon file
 * and shared by every later construction. On each resize the monitor photograph, the quit picture
 * and the advisory label move so they keep their distance from the right or bottom edge, while the
 * entries stay at their fixed places.
 */
#include "app/Menu.h"

#include "screens/colour/Barvy.h"
#include "screens/colour/Pixely.h"
#include "screens/colour/Zdroj.h"
#include "screens/common/Pictures.h"
#include "screens/pattern/Geometrie.h"
#include "screens/pattern/Konvergence.h"
#include "screens/pattern/Ostrost.h"
#include "screens/pattern/Zkresleni.h"
#include "version.h"

#include <algorithm>
#include <array>

using namespace platform;

namespace {

// Eleven pictures and one label; entry() sets the custom pointer, so the label, the title and the
// monitor photograph are the only rows that do not ask for it.
std::array<ControlDesign, 12> design()
{
    auto entry = [](PictureId id, Twips left, Twips top, Twips width, Twips height, asset::Name file) {
        return ControlDesign { .id = id, .box = { left, top, width, height }, .picture = pictures::bitmap(file), .pointer = Pointer::Custom };
    };
    // Stored order: the first control lies on top and takes the click.
    return { {
        { .id = Menu::Label1, .box = { 120, 8400, 11655, 615 }, .caption = Menu::k_advisory_text, .colour = Colour::from_bgr(0x00C000), .font = fonts::label },
        { .id = Menu::Image11, .box = { 11040, 0, 855, 225 }, .picture = pictures::bitmap(asset::shell_menu_konec_bmp), .stretched = true, .pointer = Pointer::Custom },
        entry(Menu::Image10, 840, 7440, 2685, 390, asset::shell_menu_konvergence_bmp),
        entry(Menu::Image9, 840, 6720, 2145, 360, asset::shell_menu_ostrost_bmp),
        entry(Menu::Image8, 840, 5880, 2235, 405, asset::shell_menu_pixely_bmp),
        entry(Menu::Image7, 840, 5040, 2700, 420, asset::shell_menu_zkresleni_bmp),
        entry(Menu::Image6, 840, 4320, 1575, 330, asset::shell_menu_zdroj_bmp),
        entry(Menu::Image5, 840, 3480, 2580, 405, asset::shell_menu_geometrie_bmp),
        entry(Menu::Image4, 840, 2760, 1425, 345, asset::shell_menu_barvy_bmp),
        { .id = Menu::Image3, .box = { 6480, 720, 3510, 420 }, .picture = pictures::bitmap(asset::shell_title_bmp) },
        entry(Menu::Image2, 240, 240, 3090, 900, asset::shell_logo_bmp),
        { .id = Menu::Image1, .box = { 6600, 2160, 4740, 6810 }, .picture = pictures::bitmap(asset::shell_monitor_bmp) },
    } };
}

// The window icon: the full-colour images of the program icon, every size it
// has, largest first. The 256-colour images show the same drawings with a hard
// edge, so they add nothing a desktop would pick.
const std::vector<Image>& program_icon()
{
    // Built on the first call and kept for the program's life, so the icon entries are filtered
    // and sorted only once.
    static const std::vector<Image> sizes = [] {
        std::vector<const IconEntry*> full_colour;
        for (const IconEntry& entry : pictures::icon(asset::shell_lumetra_ico)) {
            if (entry.bits_per_pixel == 32)
                full_colour.push_back(&entry);
        }
        // Width alone decides, largest first, and the sort is stable, so entries of equal width
        // keep their order from the icon file; widths 16, 48, 32 come out as 48, 32, 16.
        std::stable_sort(full_colour.begin(), full_colour.end(), [](const IconEntry* a, const IconEntry* b) { return a->image.width > b->image.width; });
        std::vector<Image> images;
        for (const IconEntry* entry : full_colour)
            images.push_back(entry->image);
        return images;
    }();
    return sizes;
}

}

// The three references are taken once here for on_resize, from the controls the base class built
// out of design().
Menu::Menu(Desktop& desktop)
    : TestScreen(desktop, { .name = "Menu", .width = 12000, .height = 9000, .icon = program_icon() }, design())
    , m_label1(control(Label1))
    , m_image1(control(Image1))
    , m_image11(control(Image11))
{
    // Each entry shows its test, handing it this menu.
    control(Image4).on_click = [this] { this->desktop().show<Barvy>(this); };
    control(Image5).on_click = [this] { this->desktop().show<Geometrie>(this); };
    control(Image6).on_click = [this] { this->desktop().show<Zdroj>(this); };
    control(Image7).on_click = [this] { this->desktop().show<Zkreslení>(this); };
    control(Image8).on_click = [this] { this->desktop().show<Pixely>(this); };
    control(Image9).on_click = [this] { this->desktop().show<Ostrost>(this); };
    control(Image10).on_click = [this] { this->desktop().show<Konvergence>(this); };
    m_image11.on_click = [this] { this->desktop().end_program(); };
    control(Image2).on_click = [this] { this->desktop().open_url(version::k_maker_url); };
}

void Menu::on_resize()
{
    // With the design's 12000 by 9000 twips, the photograph's left of 6600 is width minus 5400 and
    // its top of 2160 is height minus 6840, so the first layout matches the design and later sizes
    // keep those gaps.
    each_step({
        [&] { return m_image1.set_left(width() - 5400); },
        [&] { return m_image1.set_top(height() - 6840); },
        [&] { return m_image11.set_left(width() - m_image11.width()); },
        [&] { return m_label1.set_top(height() - m_label1.height()); },
    });
}

void Menu::on_close_command()
{
    desktop().end_program();
}
