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

#include <array>

using namespace platform;

namespace {

std::array<ControlDesign, 12> design()
{
    auto entry = [](std::string_view name, Twips left, Twips top, Twips width, Twips height, std::string_view file) {
        return ControlDesign { .name = name, .kind = DesignKind::Picture, .box = { left, top, width, height }, .picture = pictures::bitmap(file), .pointer = Pointer::Custom };
    };
    // Stored order: the first control lies on top and takes the click.
    return { {
        { .name = "Label1", .kind = DesignKind::Label, .box = { 120, 8400, 11655, 615 }, .caption = Menu::k_advisory_text, .colour = Colour::from_bgr(0x00C000), .font = fonts::label },
        { .name = "Image11", .kind = DesignKind::Picture, .box = { 11040, 0, 855, 225 }, .picture = pictures::bitmap("shell/menu_konec.bmp"), .stretched = true, .pointer = Pointer::Custom },
        entry("Image10", 840, 7440, 2685, 390, "shell/menu_konvergence.bmp"),
        entry("Image9", 840, 6720, 2145, 360, "shell/menu_ostrost.bmp"),
        entry("Image8", 840, 5880, 2235, 405, "shell/menu_pixely.bmp"),
        entry("Image7", 840, 5040, 2700, 420, "shell/menu_zkresleni.bmp"),
        entry("Image6", 840, 4320, 1575, 330, "shell/menu_zdroj.bmp"),
        entry("Image5", 840, 3480, 2580, 405, "shell/menu_geometrie.bmp"),
        entry("Image4", 840, 2760, 1425, 345, "shell/menu_barvy.bmp"),
        { .name = "Image3", .kind = DesignKind::Picture, .box = { 6480, 720, 3510, 420 }, .picture = pictures::bitmap("shell/title.bmp") },
        entry("Image2", 240, 240, 3090, 900, "shell/logo.bmp"),
        { .name = "Image1", .kind = DesignKind::Picture, .box = { 6600, 2160, 4740, 6810 }, .picture = pictures::bitmap("shell/monitor.bmp") },
    } };
}

const Image& program_icon()
{
    // The window shows the largest full-colour image of the program icon.
    const auto& images = pictures::icon("shell/lumetra.ico");
    const IconEntry* best = &images.front();
    for (const IconEntry& entry : images) {
        if (entry.bits_per_pixel > best->bits_per_pixel || (entry.bits_per_pixel == best->bits_per_pixel && entry.image.width > best->image.width))
            best = &entry;
    }
    return best->image;
}

}

Menu::Menu(Desktop& desktop)
    : TestScreen(desktop, { .name = "Menu", .width = 12000, .height = 9000, .icon = &program_icon() }, design())
    , m_label1(label("Label1"))
    , m_image1(picture("Image1"))
    , m_image11(picture("Image11"))
{
    picture("Image4").on_click = [this] { this->desktop().show<Barvy>(this); };
    picture("Image5").on_click = [this] { this->desktop().show<Geometrie>(this); };
    picture("Image6").on_click = [this] { this->desktop().show<Zdroj>(this); };
    picture("Image7").on_click = [this] { this->desktop().show<Zkreslení>(this); };
    picture("Image8").on_click = [this] { this->desktop().show<Pixely>(this); };
    picture("Image9").on_click = [this] { this->desktop().show<Ostrost>(this); };
    picture("Image10").on_click = [this] { this->desktop().show<Konvergence>(this); };
    m_image11.on_click = [this] { this->desktop().end_program(); };
    picture("Image2").on_click = [this] { this->desktop().open_url(version::k_maker_url); };
}

void Menu::on_resize()
{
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
